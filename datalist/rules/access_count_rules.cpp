// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/access_count_rules.h"

#include "core/files/local_file.h"
#include "platform/text/text_helpers.h"

#include <charconv>

namespace datalist {

using files::detail::splitLines;

namespace {
// Must be the complete first line of an answer; readCountAnswer takes a body without it for some
// other page.
constexpr std::string_view kCountsMarker = ">counts<";
}

int countLogLines(std::string_view body)
{
    // Trimming first keeps a final line break from adding a line: "a", CR LF, "b", CR LF counts 2.
    const std::string trimmed = text::PlainTrim(body);
    return static_cast<int>(splitLines(trimmed).size());
}

bool isShortString(std::string_view text)
{
    if (text.empty())
        return false;
    // Explicit ranges keep the test independent of the locale. Capitals are refused, and so is
    // every character that would need encoding in a URL.
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::string countQuery(const std::vector<std::string>& shortStrings)
{
    // Short strings are letters and digits, so the list needs no percent-encoding.
    std::string query = "strings=";
    // Follows what was written and not the position in the list, so a skipped string leaves no
    // stray comma: "ab", "X", "c1" give "strings=ab,c1".
    bool first = true;
    for (const std::string& shortString : shortStrings) {
        if (!isShortString(shortString))
            continue;
        if (!first)
            query += ',';
        query += shortString;
        first = false;
    }
    return query;
}

std::optional<std::map<std::string, int>> readCountAnswer(
    std::string_view body, const std::vector<std::string>& asked)
{
    const std::vector<std::string> lines = splitLines(body);
    if (lines.empty() || lines.front() != kCountsMarker)
        return std::nullopt;
    std::map<std::string, int> counts;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const std::size_t tab = line.find('\t');
        // One malformed line discards the whole answer, so a caller never gets part of the counts.
        if (tab == std::string_view::npos)
            return std::nullopt;
        const std::string_view number = line.substr(tab + 1);
        int count = 0;
        // from_chars reports an empty or overflowing number as an error but stops quietly at other
        // characters, so end is compared too: "12x" is refused.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
        if (error != std::errc() || end != number.data() + number.size() || count < 0)
            return std::nullopt;
        // If a string appears twice, the later line wins.
        counts[std::string(line.substr(0, tab))] = count;
    }
    // Strings that are no short strings are not demanded, since countQuery never sends them.
    for (const std::string& shortString : asked)
        if (isShortString(shortString) && !counts.contains(shortString))
            return std::nullopt;
    return counts;
}

} // namespace datalist
