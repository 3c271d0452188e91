// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/csv_batch.h"

#include "core/files/local_file.h"
#include "platform/codepage.h"
#include "platform/text/text_helpers.h"
#include "shortening/rules/shorten_rules.h"
#include "shortening/rules/url_form.h"

#include <QStringDecoder>

#include <algorithm>

namespace shortening {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isValidUtf8(std::string_view bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded
        = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

bool isAscii(std::string_view bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// In valid UTF-8 a byte of E0 or above leads a three- or four-byte sequence: kana, kanji and
// full-width signs are all three bytes long.
bool hasLongSequence(std::string_view bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0xE0)
            return true;
    }
    return false;
}

QString decoded(std::string_view field, CsvEncoding encoding)
{
    if (encoding == CsvEncoding::ShiftJis)
        return codepage::fromCp932(field);
    return QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
}

std::string quoted(std::string_view field)
{
    return '"' + text::ReplaceAll(field, "\"", "\"\"") + '"';
}

} // namespace

CsvEncoding detectCsvEncoding(std::string_view bytes)
{
    if (bytes.starts_with(byteOrderMark))
        return CsvEncoding::Utf8WithBom;
    if (isAscii(bytes) || !isValidUtf8(bytes))
        return CsvEncoding::ShiftJis;
    if (!codepage::fromCp932Strict(bytes))
        return CsvEncoding::Utf8;
    // Readable both ways. Japanese text in UTF-8 has three-byte sequences; two-byte ones alone
    // are far more likely Shift-JIS half-width katakana (ﾃｽ is C3 BD, a valid "ý").
    return hasLongSequence(bytes) ? CsvEncoding::Utf8 : CsvEncoding::ShiftJis;
}

CsvText readCsvText(std::string_view bytes)
{
    CsvText text;
    text.encoding = detectCsvEncoding(bytes);
    if (text.encoding == CsvEncoding::Utf8WithBom)
        bytes.remove_prefix(byteOrderMark.size());
    text.lines = files::detail::splitLines(bytes);
    return text;
}

CsvRow csvRow(std::string_view line)
{
    return { text::CsvField(line, 1), text::CsvField(line, 2), text::CsvField(line, 3),
        text::CsvField(line, 4) };
}

bool csvRowIsSent(std::size_t index, const CsvRow& row)
{
    return index < csvBatchMaxLines && row.url.find("http") != std::string::npos;
}

std::optional<std::string> csvShortenBody(const CsvRow& row, CsvEncoding encoding)
{
    std::string url = row.url;
    const bool ascii
        = std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
    if (!ascii) {
        // Other than ASCII goes out as a browser would request it, which is ASCII again.
        const QString asText = decoded(row.url, encoding);
        const QString sent = browserFormUrl(asText);
        if (sent != asText)
            url = sent.toStdString();
        else if (encoding != CsvEncoding::ShiftJis) {
            // Left as it is (a host without an ASCII form): Shift-JIS bytes, as from the page.
            QString unmappable;
            url = codepage::utf8ToCp932Lossless(row.url, &unmappable);
            if (!unmappable.isEmpty())
                return std::nullopt;
        }
    }
    return shortenBodyFromBytes(url, {}, decoded(row.category, encoding), decoded(row.memo, encoding));
}

std::string csvOutputLine(const CsvRow& row)
{
    return quoted(row.url) + ',' + quoted(row.category) + ',' + quoted(row.memo) + ',' + quoted(row.shortUrl);
}

std::string csvOutputText(const std::vector<std::string>& lines, CsvEncoding encoding)
{
    std::string bytes = encoding == CsvEncoding::Utf8WithBom ? std::string(byteOrderMark) : std::string();
    return bytes + files::detail::joinLines(lines);
}

} // namespace shortening
