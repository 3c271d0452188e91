// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The data list saved as a CSV file: Shift-JIS, CR LF after every line, a fixed header, every
// value in double quotes with the quotes inside doubled. The link mark is not saved. A memo or a
// category may come from a captured page: a value that a spreadsheet program would run as a
// formula gets the apostrophe those programs read as "text", unless the user turned that off.

#include "core/files/file_result.h"
#include "core/shared/kanri_row_data.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace datalist {

// Whether a value that a spreadsheet would take for a formula is written as text.
enum class FormulaCells
{
    AsText, // "'" before a value starting with "=", "+", "-" or "@", inside its quotes
    AsTheyAre,
};

// The bytes of the file for the rows (their first six column texts, in display order), or
// nullopt with the message when a value holds a character Shift-JIS cannot write.
std::optional<std::string> csvExportBytes(const std::vector<KanriRow>& rows, files::SaveResult* error,
    FormulaCells formulas = FormulaCells::AsText);

// The file name the save dialog proposes: the server's name made safe for a file name followed
// by "_短縮データ一覧.csv".
QString defaultCsvName(const QString& serverName);

} // namespace datalist
