// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace startup {

// The navigator's browser engine before the application object exists: unsandboxed only as root
// (where its sandbox cannot start), Japanese as its own language (its error pages), the views
// sharing the window's graphics context, and its start-up report kept off the terminal.
void prepareBrowserEngine();

// The engine's command-line flags with the Japanese language added, unless the flags already
// name a language.
QByteArray withJapaneseLanguage(const QByteArray& flags);

// True for what the engine reports at every start: its context block (information of the
// category "qt.webenginecontext") and the sandbox line. Its warnings pass.
bool isEngineStartReport(QtMsgType type, const char* category, const QString& message);

} // namespace startup
