// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A table of the texts a user sees, each next to the text spelled out letter by letter, so that
// a typo in a message table fails although every window and test takes the text from the table.
// Include it in one file of a test program and instantiate UserText with that program's rows:
//   INSTANTIATE_TEST_SUITE_P(Registry, UserText, testing::ValuesIn(kRows), userTextName);

#include <QString>

#include <gtest/gtest.h>
#include <ostream>
#include <string>

struct TextRow
{
    // The table entry, as a test name: letters, digits and "_" only.
    const char* name;
    QString shown;
    const char16_t* expected;
};

inline void PrintTo(const TextRow& row, std::ostream* os)
{
    *os << row.name;
}

inline std::string userTextName(const testing::TestParamInfo<TextRow>& info)
{
    return info.param.name;
}

class UserText : public testing::TestWithParam<TextRow>
{
};

TEST_P(UserText, IsSpelledAsTheUserMustSeeIt)
{
    // As UTF-8, so a failure shows both texts readably.
    EXPECT_EQ(GetParam().shown.toStdString(), QString::fromUtf16(GetParam().expected).toStdString());
}
