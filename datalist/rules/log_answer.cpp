// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/log_answer.h"

#include <QCryptographicHash>

#include <charconv>

namespace datalist {

namespace {

// Builds the query for several logs and takes their joint answer apart. readLogsAnswer moves one
// position through the body: the marker, then for each string asked a header line and the raw
// bytes it announces, then the end mark. Any mismatch on the way drops the whole answer. headCheck
// makes the value to compare with a part's check from bytes the caller holds.
constexpr std::string_view kMarker = ">logs<\n";
constexpr std::string_view kEnd = ">end<\n";
constexpr std::size_t kHeadBytes = 256;

// from_chars stops at the first character that is no digit, so the end is compared too: "12x" is
// refused. A minus sign passes, which lets the size -1 through.
std::optional<std::int64_t> number(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Empty fields are kept, so "a", two tabs and "b" give three fields. The views point into the
// line's own memory.
std::vector<std::string_view> tabFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

std::string logsQuery(const std::vector<LogAsk>& asked, std::size_t maxBytes)
{
    std::string strings;
    std::string offsets;
    // Both lists grow together, so position i in one belongs to position i in the other: "ab" from
    // 0 and "cd" from 120 give "strings=ab,cd&from=0,120".
    for (const LogAsk& ask : asked) {
        if (!strings.empty()) {
            strings += ',';
            offsets += ',';
        }
        strings += ask.shortString;
        offsets += std::to_string(ask.from);
    }
    return "strings=" + strings + "&from=" + offsets + "&max=" + std::to_string(maxBytes);
}

std::optional<std::vector<LogPart>> readLogsAnswer(std::string_view body, const std::vector<LogAsk>& asked)
{
    if (body.substr(0, kMarker.size()) != kMarker)
        return std::nullopt;
    std::size_t at = kMarker.size();
    std::vector<LogPart> parts;
    for (const LogAsk& ask : asked) {
        const std::size_t lineEnd = body.find('\n', at);
        if (lineEnd == std::string_view::npos)
            return std::nullopt;
        const std::vector<std::string_view> fields = tabFields(body.substr(at, lineEnd - at));
        if (fields.size() != 5 || fields[0] != ask.shortString)
            return std::nullopt;
        const std::optional<std::int64_t> size = number(fields[1]);
        const std::optional<std::int64_t> from = number(fields[2]);
        const std::optional<std::int64_t> length = number(fields[3]);
        // Size -1 goes only with length 0. Otherwise the part must lie inside the log: size 500
        // from 400 allows a length of 100, not 101.
        if (!size || !from || !length || *size < -1 || *from < 0 || *length < 0
            || (*size >= 0 && *from + *length > *size) || (*size < 0 && *length > 0))
            return std::nullopt;
        at = lineEnd + 1;
        // The bytes are taken by length, so line ends and tabs inside a log do no harm.
        if (body.size() - at < static_cast<std::size_t>(*length))
            return std::nullopt;
        parts.push_back({ ask.shortString, *size, *from, std::string(body.substr(at, static_cast<std::size_t>(*length))),
            std::string(fields[4]) });
        at += static_cast<std::size_t>(*length);
    }
    // Only a whole answer: a cut one would lose the end of the last log.
    if (body.substr(at) != kEnd)
        return std::nullopt;
    return parts;
}

std::string headCheck(std::string_view held, std::int64_t from)
{
    // Held 5000 bytes and from 1000 give 256, from 100 gives 100, and a negative from gives 0.
    const std::size_t bytes = std::min<std::size_t>({ held.size(), kHeadBytes,
        static_cast<std::size_t>(std::max<std::int64_t>(0, from)) });
    return QCryptographicHash::hash(QByteArrayView(held.data(), static_cast<qsizetype>(bytes)),
        QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

} // namespace datalist
