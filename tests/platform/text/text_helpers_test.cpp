// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text/text_helpers.h"

#include <gtest/gtest.h>
#include <string>

using namespace text;

namespace {

// Shift-JIS characters chosen for their second bytes.
const std::string a_ = "\x83\x41"; // ア: ordinary trail byte
const std::string hyo = "\x95\x5C"; // 表: trail byte 0x5C, the backslash
const std::string po = "\x83\x7C"; // ポ: trail byte 0x7C, the vertical bar
const std::string kya = "\x83\x83"; // ャ: trail byte that is also a lead-byte value
const std::string zenSpace = "\x81\x40"; // full-width space

} // namespace

// --- IsTrailByte ---------------------------------------------------------------------------

struct TrailCase
{
    const char* name;
    std::string text;
    std::size_t position;
    bool trail;
};

// Test names say enough; the default would print the struct's raw bytes.
void PrintTo(const TrailCase& c, std::ostream* os)
{
    *os << c.name;
}

class IsTrailByteTest : public testing::TestWithParam<TrailCase>
{
};

TEST_P(IsTrailByteTest, ClassifiesTheByte)
{
    EXPECT_EQ(IsTrailByte(GetParam().text, GetParam().position), GetParam().trail);
}

INSTANTIATE_TEST_SUITE_P(Bytes, IsTrailByteTest,
    testing::Values(TrailCase { "first_byte_never", a_, 1, false },
        TrailCase { "second_of_pair", a_, 2, true }, TrailCase { "after_single_byte", "x" + a_, 3, true },
        TrailCase { "backslash_as_trail", hyo + "\\", 2, true },
        TrailCase { "real_backslash_after_pair", hyo + "\\", 3, false },
        TrailCase { "bar_as_trail", po, 2, true }, TrailCase { "lead_valued_trail", kya + "A", 2, true },
        TrailCase { "single_after_lead_valued_trail", kya + "A", 3, false },
        TrailCase { "run_of_lead_values_even", kya + a_, 3, false },
        TrailCase { "run_of_lead_values_odd", kya + a_, 4, true },
        TrailCase { "lead_byte_at_end", "a\x83", 2, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsTrailByte, OutOfRangeRaisesIllegalIndex)
{
    struct Case
    {
        std::string text;
        std::size_t position;
    };
    for (const Case& c :
        { Case { "", 0 }, Case { "", 1 }, Case { "ab", 0 }, Case { "ab", 3 }, Case { a_, 3 } }) {
        SCOPED_TRACE(testing::Message() << "length " << c.text.size() << ", position " << c.position);
        try {
            IsTrailByte(c.text, c.position);
            ADD_FAILURE() << "no error raised";
        } catch (const IllegalIndex& error) {
            EXPECT_STREQ(error.what(), "Illegal Index");
        }
    }
}

// --- trimming --------------------------------------------------------------------------------

struct TrimCase
{
    const char* name;
    std::string input;
    std::string left;
    std::string right;
    std::string both;
};

void PrintTo(const TrimCase& c, std::ostream* os)
{
    *os << c.name;
}

class DbcsTrimTest : public testing::TestWithParam<TrimCase>
{
};

TEST_P(DbcsTrimTest, RemovesOnlyHalfAndFullWidthSpaces)
{
    const TrimCase& c = GetParam();
    EXPECT_EQ(DbcsTrimLeft(c.input), c.left);
    EXPECT_EQ(DbcsTrimRight(c.input), c.right);
    EXPECT_EQ(DbcsTrim(c.input), c.both);
}

INSTANTIATE_TEST_SUITE_P(Texts, DbcsTrimTest,
    testing::Values(TrimCase { "empty", "", "", "", "" },
        TrimCase { "only_spaces", " " + zenSpace + " " + zenSpace, "", "", "" },
        TrimCase { "both_kinds_both_ends", zenSpace + " a" + a_ + " " + zenSpace, "a" + a_ + " " + zenSpace,
            zenSpace + " a" + a_, "a" + a_ },
        TrimCase { "tab_and_controls_stay", "\t a \r", "\t a \r", "\t a \r", "\t a \r" },
        // 0x81 0x40 as the tail of "ａ@" is not a full-width space: 0x81 is the pair's trail byte.
        TrimCase {
            "lead_valued_trail_before_0x40", "\x82\x81\x40", "\x82\x81\x40", "\x82\x81\x40", "\x82\x81\x40" },
        TrimCase { "pair_ending_in_0x40", " \x83\x40", "\x83\x40", " \x83\x40", "\x83\x40" },
        TrimCase { "lone_lead_byte", "\x81", "\x81", "\x81", "\x81" },
        TrimCase { "lead_byte_at_end_after_space", "a \x81", "a \x81", "a \x81", "a \x81" },
        TrimCase { "backslash_trail_then_space", hyo + " ", hyo + " ", hyo, hyo }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainTrim, RemovesBytesUpTo32AtBothEnds)
{
    EXPECT_EQ(PlainTrim("\t\r\n \x01 a b \x1F\r\n"), "a b");
    EXPECT_EQ(PlainTrim(" \t\r\n"), "");
    EXPECT_EQ(PlainTrim(""), "");
    // The full-width space and bytes above 32 are content here.
    EXPECT_EQ(PlainTrim(zenSpace + "a\x7F"), zenSpace + "a\x7F");
    EXPECT_EQ(PlainTrim(std::string("\0a\0", 3)), "a");
}

// --- CsvField --------------------------------------------------------------------------------

struct FieldCase
{
    const char* name;
    std::string line;
    int n;
    std::string field;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class CsvFieldTest : public testing::TestWithParam<FieldCase>
{
};

TEST_P(CsvFieldTest, ReadsTheField)
{
    EXPECT_EQ(CsvField(GetParam().line, GetParam().n), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Lines, CsvFieldTest,
    testing::Values(FieldCase { "comma_inside_quotes", R"("a","b,c","d")", 2, "b,c" },
        FieldCase { "first_quoted", R"("a","b,c","d")", 1, "a" },
        FieldCase { "last_quoted", R"("a","b,c","d")", 3, "d" },
        FieldCase { "doubled_quote", R"("x""y")", 1, "x\"y" },
        FieldCase { "empty_middle_field", "a,,b", 2, "" }, FieldCase { "field_after_empty", "a,,b", 3, "b" },
        FieldCase { "trailing_comma_gives_empty_field", "a,b,", 3, "" },
        FieldCase { "beyond_the_last_field", "a,b", 3, "" }, FieldCase { "zero_index", "a,b", 0, "" },
        FieldCase { "negative_index", "a,b", -1, "" }, FieldCase { "empty_line", "", 1, "" },
        FieldCase { "leading_spaces_before_quote", "   \"a\",\"b\"", 1, "a" },
        FieldCase { "line_end_trimmed", "\"a\",\"b\"\r\n", 2, "b" }, FieldCase { "lone_quote", "\"", 1, "" },
        FieldCase { "quote_before_comma_ends_value", R"("a"",b",c)", 1, "a\"" },
        FieldCase { "rest_after_early_end", R"("a"",b",c)", 2, "b" },
        FieldCase { "backslash_trail_in_field", "\"" + hyo + "\",\"" + po + "\"", 1, hyo },
        FieldCase { "bar_trail_in_field", "\"" + hyo + "\",\"" + po + "\"", 2, po },
        FieldCase { "unquoted_japanese", a_ + "," + kya, 2, kya }),
    [](const auto& info) { return std::string(info.param.name); });

// --- TabField --------------------------------------------------------------------------------

class TabFieldTest : public testing::TestWithParam<FieldCase>
{
};

TEST_P(TabFieldTest, ReadsTheField)
{
    EXPECT_EQ(TabField(GetParam().line, GetParam().n), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Lines, TabFieldTest,
    testing::Values(FieldCase { "single_field", "a", 1, "a" }, FieldCase { "missing_second", "a", 2, "" },
        FieldCase { "after_two_tabs", "a\t\tb", 3, "b" }, FieldCase { "empty_between_tabs", "a\t\tb", 2, "" },
        FieldCase { "trailing_tab", "a\t", 2, "" }, FieldCase { "zero_index", "a\tb", 0, "" },
        FieldCase { "empty_line", "", 1, "" }, FieldCase { "commas_are_content", "a,b\tc", 1, "a,b" }),
    [](const auto& info) { return std::string(info.param.name); });

// --- ReplaceAll ------------------------------------------------------------------------------

TEST(ReplaceAll, ReplacesLeftToRightWithoutRescanning)
{
    struct Case
    {
        std::string text, find, replacement, result;
    };
    for (const Case& c : {
             Case { "aaa", "aa", "X", "Xa" },
             Case { "aba", "a", "aa", "aabaa" }, // the replacement holds find: not rescanned
             Case { "xaxbx", "x", "", "ab" }, Case { "abc", "", "Z", "abc" }, Case { "", "a", "b", "" },
             Case { "abc", "abcd", "Z", "abc" }, Case { "abc", "abc", "", "" },
             Case { hyo + "\\", "\\", "/", "\x95//" }, // byte-wise: a trail 0x5C is a match too
         }) {
        SCOPED_TRACE(c.text + " / " + c.find);
        EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.result);
    }
}

// --- UrlEncode -------------------------------------------------------------------------------

TEST(UrlEncode, EncodesEveryByteButTheKeptOnes)
{
    struct Case
    {
        std::string text, encoded;
    };
    for (const Case& c : {
             Case { "a b&c", "a+b%26c" },
             Case { "\x82", "%82" },
             Case { "AZaz09*@._-$!'()", "AZaz09*@._-$!'()" },
             Case { "/\n+~=%", "%2F%0A%2B%7E%3D%25" },
             Case { "\xE3\x81\x82", "%E3%81%82" },
             Case { hyo, "%95%5C" },
             Case { std::string("ab\0cd", 5), "ab" },
             Case { std::string("\0", 1), "" },
             Case { "", "" },
         }) {
        EXPECT_EQ(UrlEncode(c.text), c.encoded);
    }
}

// --- XorText ---------------------------------------------------------------------------------

TEST(XorText, AppliedTwiceRestoresTheText)
{
    const std::string texts[]
        = { "", "password", hyo + po + std::string("\0\xFF", 2), std::string(300, 'x') };
    const std::string keys[] = { "k", "a much longer key than the text", std::string("\x01\x80\xFF", 3) };
    for (const std::string& t : texts) {
        for (const std::string& key : keys) {
            const std::string once = XorText(t, key);
            EXPECT_EQ(once.size(), t.size());
            EXPECT_EQ(XorText(once, key), t);
        }
    }
}

TEST(XorText, RepeatsTheKeyAndZeroesEqualBytes)
{
    EXPECT_EQ(XorText("ABAB", " "), "abab");
    EXPECT_EQ(XorText("abcabc", "abc"), std::string(6, '\0'));
    EXPECT_EQ(XorText("AAAA", std::string("\x20\x00", 2)), "aAaA");
}

TEST(XorText, EmptyKeyLeavesTheTextAlone)
{
    EXPECT_EQ(XorText("abc", ""), "abc");
}
