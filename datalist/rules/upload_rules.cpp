// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/upload_rules.h"

#include "core/files/local_file.h"
#include "core/text/text_helpers.h"

namespace datalist {

using files::detail::splitLines;

std::string lineShortString(std::string_view line)
{
    return text::PlainTrim(text::TabField(line, 2));
}

std::vector<std::string> entriesAddedSince(
    std::string_view serverList, const std::set<std::string>& downloadedShortStrings)
{
    std::vector<std::string> added;
    for (const std::string& line : splitLines(serverList)) {
        if (text::PlainTrim(line).empty())
            continue;
        if (!downloadedShortStrings.contains(lineShortString(line)))
            added.emplace_back(line);
    }
    return added;
}

std::string uploadFile(const std::vector<std::string>& lines, std::string_view lineEnd)
{
    std::string file;
    for (const std::string& line : lines) {
        file += line;
        file += lineEnd;
    }
    return file;
}

} // namespace datalist
