// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The data list's row builder on any line: a row written back as a line and read again is the
// same row, and a field that is not UTF-8 goes back with its own bytes.

#include "core/files/local_file.h"
#include "datalist/rules/kanri_row.h"
#include "tests/core/text/fuzz/fuzz_input.h"

#include <QString>

namespace {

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
    // A line whose text lies past the six fields makes an empty row, and no line.
    if (written.find_first_not_of('\t') == std::string::npos)
        return;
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
