// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text/markup_helpers.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

#include <limits>

// Cuts the fuzzer's bytes into a start, a count and a text, then checks that the copy is one
// unbroken piece of the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::size_t first = input.number();
    // A byte of 255 asks for no limit; any other value is dropped and the next byte becomes the
    // count.
    const std::size_t count
        = input.number() == 255 ? std::numeric_limits<std::size_t>::max() : input.number();
    const std::string text = input.rest();
    const std::string copy = text::DbcsCopy(text, first, count);
    fuzz::check(copy.size() <= text.size() && text.find(copy) != std::string::npos);
    // Cutting at any character boundary and joining gives the text back.
    const std::string head = text::DbcsCopy(text, 1, first);
    const std::string tail = text::DbcsCopy(text, first + 1, std::numeric_limits<std::size_t>::max());
    fuzz::check(head + tail == text);
    return 0;
}
