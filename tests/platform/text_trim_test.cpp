// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text_trim.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct TrimCase
{
    const char* name;
    QString text;
    QString trimmed;
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << c.name;
}

QString allCodesUpTo32()
{
    QString text;
    for (char16_t code = 0; code <= 32; ++code)
        text += QChar(code);
    return text;
}

class PlainTrimmedTest : public testing::TestWithParam<TrimCase>
{
};

TEST_P(PlainTrimmedTest, RemovesCodesUpTo32AtBothEnds)
{
    EXPECT_EQ(text::plainTrimmed(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainTrimmedTest,
    testing::Values(TrimCase { "empty", QString(), QString() },
        TrimCase { "every_code_0_to_32", allCodesUpTo32(), QString() },
        TrimCase { "inner_blanks_kept", allCodesUpTo32() + QStringLiteral("a  b\tc") + allCodesUpTo32(),
            QStringLiteral("a  b\tc") },
        TrimCase { "tabs_cr_lf", QStringLiteral("\t\r\n id \r\n\t"), QStringLiteral("id") },
        TrimCase { "leading_only", QStringLiteral("  x"), QStringLiteral("x") },
        TrimCase { "trailing_only", QStringLiteral("x\x1f"), QStringLiteral("x") },
        TrimCase { "blank_32_trimmed_33_kept", QStringLiteral(" ! "), QStringLiteral("!") },
        TrimCase { "delete_127_kept", QStringLiteral("\x7f"), QStringLiteral("\x7f") },
        TrimCase {
            "ideographic_space_kept", QStringLiteral("\u3000あ\u3000"), QStringLiteral("\u3000あ\u3000") },
        TrimCase { "no_break_space_kept", QStringLiteral("\u00a0x\u00a0"), QStringLiteral("\u00a0x\u00a0") },
        TrimCase { "unpaired_surrogate_kept", QString(QChar(0xD800)) + u' ', QString(QChar(0xD800)) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrimmedWhere, DropsOnlyWhatThePredicateNames)
{
    const auto dot = [](QChar c) {
        return c == u'.';
    };
    EXPECT_EQ(text::trimmedWhere(QStringLiteral("..a.b.."), dot), QStringLiteral("a.b"));
    EXPECT_EQ(text::trimmedWhere(QStringLiteral(" .a. "), dot), QStringLiteral(" .a. "));
    EXPECT_EQ(text::trimmedWhere(QStringLiteral("..."), dot), QString());
}

} // namespace
