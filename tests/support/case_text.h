// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A text of a table case as GoogleTest prints the case, which CTest takes for the last part of
// the test's name: on one line (line ends and tabs written as \r, \n, \t) and short.

#include <algorithm>
#include <string>
#include <string_view>

namespace test_support {

inline std::string caseText(std::string_view text, std::size_t longest = 48)
{
    // A cut never splits a UTF-8 sequence.
    std::size_t end = std::min(longest, text.size());
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    std::string shown;
    for (const char c : text.substr(0, end)) {
        switch (c) {
        case '\r':
            shown += "\\r";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\t':
            shown += "\\t";
            break;
        default:
            shown += c;
        }
    }
    if (end < text.size())
        shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

} // namespace test_support
