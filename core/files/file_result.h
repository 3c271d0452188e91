// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>
#include <QStringList>

namespace files {

// Outcome of a write. A failed write has changed nothing on disk.
struct SaveResult
{
    QString error; // user-facing message, ready for Prompts::message
    // Characters that cannot be stored (no CP932 form, or a line break inside a field), in order.
    QString unwritable;
    bool ok() const { return error.isEmpty(); }
};

// What a load could not read. Loading never stops at a bad line: it keeps what it can.
struct LoadReport
{
    QString file; // the file or store, as the user knows it, e.g. "data/server.lst"
    QStringList problems; // one line each, e.g. "3行目: Shift-JISとして読めない文字があります."
    bool ok() const { return problems.isEmpty(); }
    // One message for Prompts::message; empty when ok().
    QString message() const;
};

// "次の文字は保存できません: …" naming each character; control characters as U+XXXX.
QString unwritableMessage(const QString& what, const QString& characters);

} // namespace files
