// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <string>
#include <string_view>

namespace capture {

struct CodeBlock
{
    bool found = false;
    // The decoded code of the block found, or of the last one examined when none was.
    std::string block;
};

// The Amazon code-block search: the first block of class "ac-ad-code-area" whose decoded code
// holds a product link of the shop host (https://{shopHost}/gp/).
CodeBlock amazonCodeBlock(std::string_view source, std::string_view shopHost);

// The link-code search of A8.net and Moba8: the first text area with the marker whose link text
// is plain text, else the last one; its link and link text.
struct LinkCode
{
    std::string link;
    std::string memo;
};
LinkCode linkCodeSearch(std::string_view source, std::string_view marker, bool dropLineBreaks);

} // namespace capture
