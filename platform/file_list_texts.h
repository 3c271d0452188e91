// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QIdentityProxyModel>
#include <QString>

class QFileDialog;

namespace prompts {

// The kind of a file as the list of a file dialog names it ("フォルダー", "PNG ファイル"): Qt's own
// words for it have no Japanese translation.
QString fileKind(const QFileInfo& file);

// A time of the file list as a Japanese reader writes it, "2026/12/21 09:05".
QString fileTime(const QDateTime& time);

// Puts the file list of a (non-native) file dialog into Japanese words and a date that fits its
// column, and widens what Qt's layout cuts (the places list, the date column).
void useJapaneseFileList(QFileDialog& dialog);

} // namespace prompts
