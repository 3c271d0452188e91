// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The seed of a test's random choices, told in its output so that a failure can be replayed:
// LINTRAVO_TEST_SEED=N runs the choices of seed N again.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_support {

// LINTRAVO_TEST_SEED when it holds a number, else usual; printed either way.
inline unsigned testSeed(unsigned usual)
{
    unsigned seed = usual;
    if (const char* given = std::getenv("LINTRAVO_TEST_SEED"); given && *given) {
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(given, &end, 10);
        if (errno == 0 && *end == '\0')
            seed = static_cast<unsigned>(value);
        else
            std::printf("LINTRAVO_TEST_SEED=%s is not a number; ignored\n", given);
    }
    std::printf("random seed %u (replay with LINTRAVO_TEST_SEED=%u)\n", seed, seed);
    std::fflush(stdout);
    return seed;
}

// The words a failure carries along, for SCOPED_TRACE.
inline std::string seedTrace(unsigned seed)
{
    return "random seed " + std::to_string(seed) + " (replay with LINTRAVO_TEST_SEED=" + std::to_string(seed) + ")";
}

} // namespace test_support
