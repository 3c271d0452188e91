// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// One entry of the server's data list as a row of LvKanri, and back: the row building of the
// download and the line building of the upload. No widgets.

#include "core/shared/kanri_row_data.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace datalist {

// A data-list line (without its line end) as a row; nothing for a line that is blank after
// trimming. scriptUrl is the selected server's, trimmed; the short URL is it followed by the
// short string, no separator added. The stored access count (field 5) is not read.
std::optional<KanriRow> buildRow(std::string_view line, const QString& scriptUrl);

// The data-list line of a row, without its line end: target URL, short string (the short URL
// without every occurrence of scriptUrl), memo, timestamp, count, category, joined by tabs.
// A tab, CR or LF inside a value becomes a blank, so no value splits a field or a line.
std::string buildLine(const KanriRow& row, const QString& scriptUrl);

} // namespace datalist
