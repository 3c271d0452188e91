// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text/text_helpers.h"

namespace text {

namespace {

// Trims, splits, replaces, form-encodes and XORs byte strings in which a character may take two
// bytes. The right-hand trim asks IsTrailByte how to read the last byte, while the left-hand one
// steps forward from a character boundary. CsvField rests on PlainTrim and ReplaceAll; no state is
// shared. byteAt gives unsigned values, because a signed char would make bytes from 0x80 up
// compare as negative.
unsigned char byteAt(std::string_view text, std::size_t index0)
{
    return static_cast<unsigned char>(text[index0]);
}

// Field marks of CsvField: bytes that the program's CSV writers never produce.
constexpr char openMark = '\x02';
constexpr char closeMark = '\x03';

} // namespace

bool IsLeadByte(unsigned char byte)
{
    // The gap from 0xA0 to 0xDF matters: CP932 keeps the half-width katakana there, each of them
    // one whole byte.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsTrailByte(std::string_view text, std::size_t i)
{
    if (i < 1 || i > text.size())
        throw IllegalIndex();
    if (i == 1)
        return false;
    // Only the run of lead-byte values right before i decides: a trail byte can itself carry a
    // lead-byte value, so the run alternates lead, trail, lead, ...
    std::size_t leads = 0;
    // Byte i sits at index i - 1, so the scan starts at index i - 2. For 41 83 83 40 (hex), i = 4
    // counts two leads and gives false, as 83 83 is a pair; i = 3 counts one and gives true. The
    // text has to start on a character boundary.
    for (std::size_t j = i - 1; j >= 1 && IsLeadByte(byteAt(text, j - 1)); --j)
        ++leads;
    return leads % 2 == 1;
}

std::string PlainTrim(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && byteAt(text, first) <= 32)
        ++first;
    while (last > first && byteAt(text, last - 1) <= 32)
        --last;
    return std::string(text.substr(first, last - first));
}

std::string DbcsTrimLeft(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size()) {
        if (text[first] == ' ')
            first += 1;
        else if (text.substr(first, 2) == "\x81\x40")
            first += 2;
        else
            break;
    }
    return std::string(text.substr(first));
}

std::string DbcsTrimRight(std::string_view text)
{
    std::string_view rest = text;
    while (!rest.empty()) {
        // Comparing the last two bytes alone would misread 83 81 40 (hex): 83 81 is one character
        // and 40 a single byte, so nothing may be removed.
        if (IsTrailByte(rest, rest.size())) {
            if (rest.substr(rest.size() - 2) != "\x81\x40")
                break;
            rest.remove_suffix(2);
        } else {
            if (rest.back() != ' ')
                break;
            rest.remove_suffix(1);
        }
    }
    return std::string(rest);
}

std::string DbcsTrim(std::string_view text)
{
    if (text.empty())
        return {};
    return DbcsTrimRight(DbcsTrimLeft(text));
}

std::string CsvField(std::string_view line, int n)
{
    std::string s = PlainTrim(line);
    // The outer quotes have no comma beside them, so the replacements below would miss them. In
    // the line "a,b","c" the first comma ends up between an open and a close mark and stays text;
    // the second ends field 1, so n = 2 gives c.
    if (!s.empty() && s.front() == '"')
        s.front() = openMark;
    if (!s.empty() && s.back() == '"')
        s.back() = closeMark;
    s = ReplaceAll(s, ",\"", std::string(",") + openMark);
    s = ReplaceAll(s, "\",", std::string(1, closeMark) + ",");

    auto finish = [](const std::string& raw) {
        std::string field = ReplaceAll(raw, "\"\"", "\"");
        field = ReplaceAll(field, std::string(1, openMark), "");
        return ReplaceAll(field, std::string(1, closeMark), "");
    };

    int index = 1;
    bool inside = false;
    std::string current;
    for (char c : s) {
        if (c == openMark) {
            inside = true;
        } else if (c == closeMark) {
            inside = false;
        } else if (c == ',' && !inside) {
            if (index == n)
                return finish(current);
            ++index;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last field has no comma after it. An n below 1 or past the last field gives the empty
    // text.
    return index == n ? finish(current) : std::string();
}

std::string TabField(std::string_view line, int n)
{
    if (n < 1)
        return {};
    int index = 1;
    std::size_t start = 0;
    while (index < n) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos)
            return {};
        start = tab + 1;
        ++index;
    }
    // After a closing tab, start equals the line's length, which substr still accepts and answers
    // with an empty field.
    std::size_t end = line.find('\t', start);
    return std::string(line.substr(start, end == std::string_view::npos ? line.npos : end - start));
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement)
{
    // An empty find would match at start without ever moving it, and the loop would not end.
    if (find.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t hit = text.find(find); hit != std::string_view::npos; hit = text.find(find, start)) {
        result.append(text.substr(start, hit - start));
        result.append(replacement);
        // Replaced text is not searched again: four quotes in a row become two, not one.
        start = hit + find.size();
    }
    result.append(text.substr(start));
    return result;
}

std::string UrlEncode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr std::string_view kept = "*@._-$!'()";
    std::string result;
    result.reserve(text.size() * 3);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            break;
        // Bytes are judged singly, so the full-width space 81 40 (hex) becomes %81@.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || kept.find(c) != std::string_view::npos) {
            result += c;
        } else if (byte == ' ') {
            result += '+';
        } else {
            result += '%';
            result += hex[byte >> 4];
            result += hex[byte & 0x0F];
        }
    }
    return result;
}

std::string XorText(std::string_view text, std::string_view key)
{
    std::string result(text);
    // An empty key would have no byte to apply; leaving the text as it is keeps the call total.
    if (key.empty())
        return result;
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<char>(byteAt(text, i) ^ byteAt(key, i % key.size()));
    return result;
}

} // namespace text
