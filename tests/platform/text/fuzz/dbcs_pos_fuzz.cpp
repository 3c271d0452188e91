// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text/markup_helpers.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::string needle = input.take(input.number() % 8);
    const std::string text = input.rest();
    const std::size_t position = text::DbcsPos(needle, text);
    fuzz::check(position <= text.size());
    if (position > 0) {
        // The characters before the match, copied, end exactly where the needle starts.
        const std::size_t offset = text::DbcsCopy(text, 1, position - 1).size();
        fuzz::check(text.compare(offset, needle.size(), needle) == 0);
    }
    return 0;
}
