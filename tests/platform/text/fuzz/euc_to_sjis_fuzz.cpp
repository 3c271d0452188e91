// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text/markup_helpers.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::string euc = input.rest();
    const std::string sjis = text::EucToSjis(euc);
    // Every step takes at least one byte and gives at most two; only a last lone lead byte grows.
    fuzz::check(sjis.size() <= euc.size() + 1);
    return 0;
}
