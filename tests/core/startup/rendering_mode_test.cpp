// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/startup/rendering_mode.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Feeds version texts to the rendering mode lookup and checks the pair of numbers it returns. Each
// row holds a description, the text and both expected values; the printer names the row in a
// failure, and the single test compares the whole pair at once.
struct VersionCase
{
    const char* situation;
    std::string version;
    int emulation;
    int documentMode;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.situation << " (\"" << c.version << "\")";
}

class RenderingModeTest : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(RenderingModeTest, PicksTheValuesOfTheMajorVersion)
{
    const VersionCase& c = GetParam();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(startup::renderingModeFor(c.version), (startup::RenderingMode { c.emulation, c.documentMode }));
}

// The number before the first dot decides: "9.11.0" gives 9000 and 90000. Anything above 11 or
// below zero takes the values of 11, so "12.1" and "-3.0" both give 11000 and 110000. Text without
// a dot, without a readable number or too large for an int falls to the values of 8, as does major
// version 0.
INSTANTIATE_TEST_SUITE_P(Versions, RenderingModeTest,
    ::testing::Values(VersionCase { "version 11", "11.0.9600.19507", 11000, 110000 },
        VersionCase { "version 10", "10.0.9200.16384", 10000, 100000 },
        VersionCase { "version 9", "9.0.8112.16421", 9000, 90000 },
        VersionCase { "version 8", "8.0.6001.18702", 8000, 80000 },
        VersionCase { "version 0", "0.1", 8000, 80000 },
        VersionCase { "a newer engine than the table knows", "12.1", 11000, 110000 },
        VersionCase { "a negative major version", "-3.0", 11000, 110000 },
        VersionCase { "no engine at all: empty text", "", 8000, 80000 },
        VersionCase { "a number without a dot", "11", 8000, 80000 },
        VersionCase { "letters before the dot", "abc.1", 8000, 80000 },
        VersionCase { "nothing before the dot", ".11", 8000, 80000 },
        VersionCase { "a sign alone", "-.0", 8000, 80000 },
        VersionCase { "digits then letters", "9a.0", 8000, 80000 },
        VersionCase { "blanks and control bytes around the number are trimmed", "\t 9 \x01.0", 9000, 90000 },
        VersionCase { "a plus sign", "+10.0", 10000, 100000 },
        VersionCase { "too large for an integer", "99999999999.0", 8000, 80000 },
        VersionCase { "leading zeros", "009.0", 9000, 90000 },
        VersionCase { "only the part before the first dot counts", "9.11.0", 9000, 90000 }));

} // namespace
