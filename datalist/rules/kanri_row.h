// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// One entry of the server's data list as a row of LvKanri, and back: the row building of the
// download and the line building of the upload. No widgets.

#include "datalist/rules/kanri_columns.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace datalist {

struct KanriRow
{
    KanriTexts texts;
    // The bytes a column's text was decoded from. Memo and category show without the scripts' HTML
    // escapes (datalist/rules/stored_text.h). A field whose text does not give its bytes back (no
    // valid UTF-8, a memo stored unescaped) keeps them here; while its text is unchanged, the
    // upload writes these bytes back instead.
    std::array<std::optional<std::string>, kKanriColumnCount> stored;
};

// A data-list line (without its line end) as a row; nothing for a line that is blank after
// trimming. scriptUrl is the selected server's, trimmed; the short URL is it followed by the
// short string, no separator added. The stored access count (field 5) is not read.
std::optional<KanriRow> buildRow(std::string_view line, const QString& scriptUrl);

// The data-list line of a row, without its line end: target URL, short string (the short URL
// without every occurrence of scriptUrl), memo, timestamp, count, category, joined by tabs.
// A tab, CR or LF inside a value becomes a blank, so no value splits a field or a line.
std::string buildLine(const KanriRow& row, const QString& scriptUrl);

} // namespace datalist
