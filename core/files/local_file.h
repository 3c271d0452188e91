// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Reading and writing the small local files: lines of bytes, written whole or not at all.

#include "core/files/file_result.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace files::detail {

struct Lines
{
    bool exists = false;
    QString error; // set when the file exists but could not be read
    std::vector<std::string> lines;
};

// CR LF, LF and a lone CR each end a line; a line end at the end of the file adds no empty line.
Lines readLines(const QString& path);
std::vector<std::string> splitLines(std::string_view bytes);

// Each line followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

// Who may read a written file: the program's own files are the user's alone (mode 0600 in a
// 0700 folder); a file the user chose keeps the system's usual mode.
enum class Access
{
    UsersChoice,
    OwnerOnly,
};

// Writes through QSaveFile, creating the folder when missing. On failure the old file is intact.
SaveResult writeWhole(const QString& path, std::string_view bytes, Access access = Access::UsersChoice);

// One of the program's own files: writeWhole of workDir + "/" + relative, for the owner alone.
SaveResult writeOwnFile(const QString& workDir, const char16_t* relative, std::string_view bytes);

// workDir + "/" + relative.
QString pathIn(const QString& workDir, const char16_t* relative);
// The relative path as the user reads it in a message.
QString shownPath(const char16_t* relative);

// Characters of text that the line files cannot hold: no CP932 form, or a line break.
QString unstorableCharacters(const QString& text);
void appendMissing(QString& into, const QString& characters);

// Checks one line read from a file: bytes that are not CP932, or binary control bytes.
// Adds a problem "N行目: …" and returns false when the line is damaged.
bool checkLine(std::string_view line, int lineNo, LoadReport* report);

} // namespace files::detail
