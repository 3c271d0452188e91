// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text/markup_helpers.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::string html = input.rest();
    // Every entity is longer than what replaces it.
    fuzz::check(text::HtmlDecode(html).size() <= html.size());
    return 0;
}
