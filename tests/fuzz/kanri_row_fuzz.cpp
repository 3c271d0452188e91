// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The data list's row builder on any line: a row written back as a line and read again is the
// same row, and a field that is not UTF-8 goes back with its own bytes; a row that is written as
// a blank line had nothing to lose.

#include "core/files/local_file.h"
#include "datalist/rules/kanri_row.h"
#include "platform/text/text_helpers.h"
#include "platform/text_trim.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

#include <QString>

namespace {

// Every column holds blanks and control bytes at most; the short URL is the script URL.
bool isBlank(const datalist::KanriRow& row, const QString& scriptUrl)
{
    for (int column = 0; column < datalist::kKanriColumnCount; ++column) {
        const QString& value = row.texts[static_cast<std::size_t>(column)];
        const QString shown = column == datalist::kShortUrlColumn ? value.mid(scriptUrl.size()) : value;
        if (!text::plainTrimmed(shown).isEmpty())
            return false;
    }
    return true;
}

void checkLine(const std::string& line)
{
    const QString scriptUrl = QStringLiteral("http://example.test/s/");
    const std::optional<datalist::KanriRow> row = datalist::buildRow(line, scriptUrl);
    if (!row)
        return;
    // The short string is the short URL without every copy of the script URL.
    if (row->texts[datalist::kShortUrlColumn].mid(scriptUrl.size()).contains(scriptUrl))
        return;
    const std::string written = datalist::buildLine(*row, scriptUrl);
    fuzz::check(written.find_first_of("\r\n") == std::string::npos);
    // A line of blanks and control bytes alone reads as no entry. It comes only from a row with
    // nothing else in it: text past the six fields, or fields of such bytes.
    if (text::PlainTrim(written).empty()) {
        fuzz::check(isBlank(*row, scriptUrl));
        return;
    }
    const std::optional<datalist::KanriRow> again = datalist::buildRow(written, scriptUrl);
    fuzz::check(again.has_value());
    fuzz::check(again->texts == row->texts);
    fuzz::check(datalist::buildLine(*again, scriptUrl) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The list's lines as the download splits them.
    for (const std::string& line : files::detail::splitLines(fuzz::Input(data, size).rest()))
        checkLine(line);
    return 0;
}
