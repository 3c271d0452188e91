// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text/markup_helpers.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::string name = input.rest();
    const std::string safe = text::SafeFileName(name);
    fuzz::check(safe.size() <= 2 * name.size());
    // None of these bytes can be the second byte of a character, so none may survive.
    fuzz::check(safe.find_first_of(" /:,;*?\"<>") == std::string::npos);
    return 0;
}
