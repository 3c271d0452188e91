// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text/text_helpers.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const int n = static_cast<int>(input.number()) - 2;
    const std::string line = input.rest();
    const std::string field = text::CsvField(line, n);
    fuzz::check(field.size() <= line.size());
    // The field marks never reach the caller.
    fuzz::check(field.find('\x02') == std::string::npos && field.find('\x03') == std::string::npos);
    text::TabField(line, n);
    return 0;
}
