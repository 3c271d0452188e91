// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The rules of the CSV batch: which lines of the file are sent, the post of one row and the
// line written back for it. Fields keep the bytes of the file; only the request converts them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shortening {

// Shift-JIS is the file format of the program; spreadsheet programs today save UTF-8, with or
// without a byte order mark.
enum class CsvEncoding
{
    ShiftJis,
    Utf8,
    Utf8WithBom,
};

CsvEncoding detectCsvEncoding(std::string_view bytes);

struct CsvText
{
    CsvEncoding encoding = CsvEncoding::ShiftJis;
    // Without the byte order mark and the line ends; a line end at the end adds no empty line.
    std::vector<std::string> lines;
};

CsvText readCsvText(std::string_view bytes);

// Fields 1 to 4 of one line, as read; missing ones are empty, further ones are dropped.
struct CsvRow
{
    std::string url;
    std::string category;
    std::string memo;
    std::string shortUrl;
};

CsvRow csvRow(std::string_view line);

// Only the first lines of a file are sent, a header line counting as one of them.
inline constexpr std::size_t csvBatchMaxLines = 10;

// Line index from 0: sent when among the first ten lines with "http" in its first field.
bool csvRowIsSent(std::size_t index, const CsvRow& row);

// The body of the row's post to shorten.php: the server draws the short string, so there is no
// short-string field. nullopt when the URL has a character that Shift-JIS cannot write (a UTF-8
// file): the row is then not sent, as the shortening page refuses to post such a URL.
std::optional<std::string> csvShortenBody(const CsvRow& row, CsvEncoding encoding);

// Four fields, each quoted with its quotes doubled, separated by commas.
std::string csvOutputLine(const CsvRow& row);
// The file written back: the lines with CR LF, in the encoding the input came in.
std::string csvOutputText(const std::vector<std::string>& lines, CsvEncoding encoding);

} // namespace shortening
