// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/upload_rules.h"

#include "core/files/local_file.h"
#include "platform/text/text_helpers.h"

namespace datalist {

using files::detail::splitLines;

// Decides by short string which server lines survive an upload that replaces the whole list, and
// joins lines into the bytes of the file. The caller must build both sets with the same trimming
// as here, or a row's own entry would look foreign and be kept beside it.
std::string lineShortString(std::string_view line)
{
    return text::PlainTrim(text::TabField(line, 2));
}

std::vector<std::string> entriesToKeep(
    std::string_view serverList, const ShortStrings& rowShortStrings, const ShortStrings& deletedShortStrings)
{
    std::vector<std::string> kept;
    for (const std::string& line : splitLines(serverList)) {
        if (text::PlainTrim(line).empty())
            continue;
        const std::string shortString = lineShortString(line);
        if (!rowShortStrings.contains(shortString) && !deletedShortStrings.contains(shortString))
            kept.emplace_back(line);
    }
    return kept;
}

std::string uploadFile(const std::vector<std::string>& lines, std::string_view lineEnd)
{
    std::size_t size = 0;
    // Measured first so that the appends below need no regrowth; no lines give an empty file.
    for (const std::string& line : lines)
        size += line.size() + lineEnd.size();
    std::string file;
    file.reserve(size);
    for (const std::string& line : lines) {
        file += line;
        file += lineEnd;
    }
    return file;
}

} // namespace datalist
