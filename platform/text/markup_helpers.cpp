// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text/markup_helpers.h"

#include "platform/text/text_helpers.h"

#include <array>

namespace text {

namespace {

// Converts EUC-JP to Shift-JIS, searches and copies Shift-JIS by character, and cuts values out of
// HTML source. The Dbcs functions and SafeFileName walk from the first byte, because a second byte
// can equal an ASCII character and only the walk tells them apart. The HTML functions search plain
// bytes instead. AttrValue and TextareaContent locate a key, cut the value with ExtractAfter or
// ExtractBetween, and decode entities last, so a decoded quote or bracket cannot end the value
// early.
unsigned char byteAt(std::string_view text, std::size_t index0)
{
    return static_cast<unsigned char>(text[index0]);
}

// Shift-JIS second bytes run from 0x40 to 0xFC without 0x7F.
bool isValidTrail(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// 0-based byte index just after the first occurrence of marker; npos when absent. An empty
// marker counts as absent, as position 0 means "not found" throughout.
std::size_t endOfFirst(std::string_view text, std::string_view marker)
{
    if (marker.empty())
        return std::string_view::npos;
    const std::size_t hit = text.find(marker);
    return hit == std::string_view::npos ? hit : hit + marker.size();
}

// A stop that is not exactly one byte long never matches, which is what makes the empty default
// stops of ExtractAfter harmless.
bool isStop(char c, std::string_view stop)
{
    return stop.size() == 1 && stop.front() == c;
}

} // namespace

// Two JIS rows share one first byte: odd rows take the lower second bytes, even rows those from
// 0x9F up. Row 0x30, column 0x21 gives 0x18 + 0x70 = 0x88 and 0x21 + 0x7E = 0x9F. From row 0x5F on
// the larger offset jumps from 0x9F to 0xE0, past the half-width katakana. In odd rows, columns
// above 0x5F add one more to skip 0x7F.
std::string JisToSjisPair(unsigned char row, unsigned char column)
{
    const unsigned first = ((row + 1u) >> 1) + (row < 0x5F ? 0x70u : 0xB0u);
    unsigned second;
    if (row % 2 == 1)
        second = column <= 0x5F ? column + 0x1Fu : column + 0x20u;
    else
        second = column + 0x7Eu;
    return { static_cast<char>(first & 0xFF), static_cast<char>(second & 0xFF) };
}

std::string EucToSjis(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + 1);
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char byte = byteAt(text, i);
        if (byte <= 0x80 || byte == 0xFF) {
            result += static_cast<char>(byte);
            i += 1;
        } else if (byte == 0x8E) {
            // Half-width katakana: Shift-JIS uses the EUC-JP second byte as it is.
            if (i + 1 < text.size())
                result += text[i + 1];
            i += 2;
        } else {
            // Clearing the high bits turns the EUC bytes into JIS row and column: B0 A1 becomes 30
            // 21, then 88 9F.
            const unsigned char next = i + 1 < text.size() ? byteAt(text, i + 1) : 0;
            result += JisToSjisPair(byte & 0x7F, next & 0x7F);
            i += 2;
        }
    }
    return result;
}

std::size_t DbcsPos(std::string_view needle, std::string_view text)
{
    // Besides handling the empty needle, this keeps the unsigned subtraction below from wrapping.
    if (needle.empty() || needle.size() > text.size())
        return 0;
    const std::size_t lastStart = text.size() - needle.size(); // 0-based
    std::size_t count = 1;
    // i counts bytes and count counts characters. Searching "A" (0x41) in 83 41 41 steps over the
    // pair 83 41 and returns 2, not a match inside the first character.
    for (std::size_t i = 0; i <= lastStart; ++count) {
        if (text[i] == needle.front() && text.substr(i, needle.size()) == needle)
            return count;
        i += IsLeadByte(byteAt(text, i)) ? 2 : 1;
    }
    return 0;
}

std::string DbcsCopy(std::string_view text, std::size_t first, std::size_t count)
{
    std::string result;
    std::size_t index = 1;
    for (std::size_t i = 0; i < text.size(); ++index) {
        // A lead byte at the very end stands alone: there is no second byte to copy.
        const std::size_t width = IsLeadByte(byteAt(text, i)) && i + 1 < text.size() ? 2 : 1;
        // Written as index - first < count because first + count could overflow for a large "up to
        // the end" count. With first 0 and count 3 the result is characters 1 and 2.
        if (index >= first && index - first < count)
            result.append(text.substr(i, width));
        else if (index >= first)
            break;
        i += width;
    }
    return result;
}

std::string DbcsRemoveAll(std::string_view text, std::string_view character)
{
    // An empty search string would match everywhere without advancing i, so the loop would not
    // end.
    if (character.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i, character.size()) == character) {
            i += character.size();
            continue;
        }
        const std::size_t width = IsLeadByte(byteAt(text, i)) && i + 1 < text.size() ? 2 : 1;
        result.append(text.substr(i, width));
        i += width;
    }
    return result;
}

// Takes everything up to the nearest stop character, or to the end of the text when none occurs.
// ExtractBetween differs: a missing end marker there gives an empty result.
std::string ExtractAfter(std::string_view text, std::string_view marker, std::string_view stop1,
    std::string_view stop2, std::string_view stop3)
{
    const std::size_t start = endOfFirst(text, marker);
    if (start == std::string_view::npos)
        return {};
    std::size_t end = start;
    while (end < text.size() && !isStop(text[end], stop1) && !isStop(text[end], stop2)
        && !isStop(text[end], stop3))
        ++end;
    return std::string(text.substr(start, end - start));
}

std::string ExtractBetween(std::string_view text, std::string_view start, std::string_view end)
{
    const std::size_t from = endOfFirst(text, start);
    if (from == std::string_view::npos || end.empty())
        return {};
    const std::string_view rest = text.substr(from);
    const std::size_t to = rest.find(end);
    return to == std::string_view::npos ? std::string() : std::string(rest.substr(0, to));
}

std::string HtmlDecode(std::string_view text)
{
    // The order is part of the behaviour: "&amp;lt;" stays "&lt;", "&amp;quot;" becomes a quote.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> entities { {
        { "&lt;", "<" },
        { "&gt;", ">" },
        { "&amp;", "&" },
        { "&apos;", "'" },
        { "&quot;", "\"" },
        { "&Aring;", "A*" },
        { "&aring;", "a*" },
        { "&nbsp;", "" },
    } };
    std::string result(text);
    for (const auto& [find, replacement] : entities)
        result = ReplaceAll(result, find, replacement);
    return result;
}

std::string AttrValue(std::string_view html, std::string_view key)
{
    if (key.empty())
        return {};
    const std::size_t p = html.find(key);
    if (p == std::string_view::npos)
        return {};
    // At position 0, p - 1 would wrap round and rfind would search the whole page, so that case is
    // kept apart. If no "<" is found, the tag starts at the beginning of the text.
    const std::size_t open = p == 0 ? std::string_view::npos : html.rfind('<', p - 1);
    const std::size_t tagStart = open == std::string_view::npos ? 0 : open + 1;
    const std::size_t close = html.find('>', p + 1);
    const std::string_view tag
        = html.substr(tagStart, (close == std::string_view::npos ? html.size() : close) - tagStart);

    std::string value;
    // Only these two spellings are recognised, and the first one found settles the value, even an
    // empty one.
    for (std::string_view name : { std::string_view("VALUE="), std::string_view("value=") }) {
        if (tag.find(name) == std::string_view::npos)
            continue;
        const std::string quoted = std::string(name) + '"';
        // The quoted form may contain spaces: value="a b" gives "a b". Without the quote the value
        // ends at the first space, so value=a b gives "a".
        if (tag.find(quoted) != std::string_view::npos)
            value = ExtractAfter(tag, quoted, "\"");
        else
            value = ExtractAfter(tag, name, " ", ">");
        break;
    }
    return HtmlDecode(value);
}

std::string TextareaContent(std::string_view html, std::string_view key)
{
    static constexpr std::string_view closing = "</textarea";
    std::string t = ExtractBetween(html, key, closing);
    // The first cut removed the closing marker, so it is put back for the second cut to end on.
    // For key name="n" in <textarea name="n" rows=2>hi</textarea>, the first cut leaves "
    // rows=2>hi" and the second "hi".
    t = ExtractBetween(t + std::string(closing), ">", closing);
    return HtmlDecode(t);
}

std::string SafeFileName(std::string_view text)
{
    struct Row
    {
        std::string_view character;
        std::string_view replacement;
    };
    static constexpr std::array<Row, 13> rows { {
        { " ", "_" },
        { "\x81\x40", "_" },
        { "\\", "\x81\x8F" },
        { "/", "\x81\x5E" },
        { ":", "\x81\x46" },
        { ",", "\x81\x41" },
        { ";", "\x81\x47" },
        { "*", "\x81\x96" },
        { "?", "\x81\x48" },
        { "\"", "\x81\x68" },
        { "<", "\x81\x83" },
        { ">", "\x81\x84" },
        { "|", "\x81\x62" },
    } };
    // One walk over whole characters. Every replacement is itself one whole character, so doing
    // all rows at once gives the same result as one pass per row. A lead byte pairs only with a
    // byte that can be a second byte, so damaged text cannot hide a "/" or ":" behind a stray
    // lead byte; on valid Shift-JIS this is the ordinary character walk.
    std::string result;
    // A single byte grows to two at most and a pair never grows, so the result fits without
    // reallocating.
    result.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const bool pair
            = IsLeadByte(byteAt(text, i)) && i + 1 < text.size() && isValidTrail(byteAt(text, i + 1));
        const std::string_view character = text.substr(i, pair ? 2 : 1);
        std::string_view out = character;
        for (const Row& row : rows) {
            // Compares whole characters, so the pair 83 5C is kept although its second byte equals
            // a backslash.
            if (row.character == character) {
                out = row.replacement;
                break;
            }
        }
        result.append(out);
        i += character.size();
    }
    return result;
}

} // namespace text
