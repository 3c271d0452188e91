// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/text/markup_helpers.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <iconv.h>
#include <limits>
#include <string>

using namespace text;

namespace {

// The trail byte 0x41 is also the letter A. With the two constants below, whose trail bytes are a
// backslash and a bar, it shows up any helper that compares bytes without regard to character
// boundaries.
const std::string a_ = "\x83\x41"; // ア
const std::string hyo = "\x95\x5C"; // 表: trail byte 0x5C
const std::string po = "\x83\x7C"; // ポ: trail byte 0x7C
const std::string zenSpace = "\x81\x40";

std::string repeat(const std::string& piece, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

// The Shift-JIS form of one EUC-JP character according to glibc, or empty where it has none.
std::string iconvEucToSjis(const std::string& euc)
{
    iconv_t cd = iconv_open("CP932", "EUC-JP");
    // iconv_open() reports failure as -1, not as null. The empty result makes the caller skip the
    // character, so a missing converter shows only in the caller's final count.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    char out[8];
    // iconv() wants a pointer to non-const char for its input but does not write through it, so
    // the cast leaves the caller's string unchanged.
    char* in = const_cast<char*>(euc.data());
    std::size_t inLeft = euc.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // This covers bytes that are no character and characters that CP932 cannot express. Otherwise
    // outPtr has moved past the bytes written, which gives the length.
    if (rc == static_cast<std::size_t>(-1))
        return {};
    return std::string(out, static_cast<std::size_t>(outPtr - out));
}

} // namespace

// --- JIS X 0208 to Shift-JIS ------------------------------------------------------------------

TEST(JisToSjisPair, MapsKnownCharacters)
{
    // Two rows share one lead byte. Row 0x24 is the fourth row, so it falls in the second pair,
    // lead 0x82; as an even row it adds 0x7E to the column, and 0x22 becomes 0xA0.
    EXPECT_EQ(JisToSjisPair(0x24, 0x22), "\x82\xA0"); // あ
    EXPECT_EQ(JisToSjisPair(0x21, 0x21), zenSpace);
    // Odd rows add 0x1F to the column, but 0x7F is no valid trail byte, so columns from 0x60 on
    // add 0x20: 0x60 becomes 0x80.
    EXPECT_EQ(JisToSjisPair(0x21, 0x60), "\x81\x80"); // ÷: odd row, column past 0x5F
    EXPECT_EQ(JisToSjisPair(0x30, 0x21), "\x88\x9F"); // 亜
    EXPECT_EQ(JisToSjisPair(0x49, 0x3D), hyo); // 表: the second byte becomes 0x5C
    EXPECT_EQ(JisToSjisPair(0x5F, 0x21), "\xE0\x40"); // from row 0x5F on, the second lead range
}

TEST(JisToSjisPair, AgreesWithTheSystemConverterOverJisX0208)
{
    int compared = 0;
    for (unsigned row = 0x21; row <= 0x74; ++row) {
        for (unsigned column = 0x21; column <= 0x7E; ++column) {
            // EUC-JP is the JIS pair with the high bit set in both bytes: 0x24 0x22 becomes 0xA4
            // 0xA2.
            const std::string euc { static_cast<char>(row | 0x80), static_cast<char>(column | 0x80) };
            const std::string expected = iconvEucToSjis(euc);
            if (expected.size() != 2)
                continue; // unassigned in JIS X 0208, or no one-to-one Shift-JIS form in glibc
            ++compared;
            ASSERT_EQ(
                JisToSjisPair(static_cast<unsigned char>(row), static_cast<unsigned char>(column)), expected)
                << std::hex << "row " << row << " column " << column;
        }
    }
    // Of the 84 rows of 94 columns, 7896 cells, those without a reference value are skipped.
    // Without this floor the test would pass having compared nothing, for instance when the
    // converter cannot be opened.
    EXPECT_GT(compared, 6000);
}

struct EucCase
{
    // This also becomes part of the test's name through the generator below, so it may hold only
    // letters, digits and underscores and must be unique within the list.
    const char* name;
    std::string euc;
    std::string sjis;
};

// Test names say enough; the default would print the struct's raw bytes.
void PrintTo(const EucCase& c, std::ostream* os)
{
    *os << c.name;
}

class EucToSjisTest : public testing::TestWithParam<EucCase>
{
};

TEST_P(EucToSjisTest, Converts)
{
    EXPECT_EQ(EucToSjis(GetParam().euc), GetParam().sjis);
}

// The damaged inputs fix exact bytes. A lone 0xA4 at the end is row 0x24 with column 0, and 0 +
// 0x7E gives 0x82 0x7E, one byte more than went in. In 0x8F 0xA1 0xA1 the first two bytes are
// converted as a pair to 0x78 0x40, which leaves the last 0xA1 to pair with zero: row 0x21, column
// 0, so 0x81 0x1F.
INSTANTIATE_TEST_SUITE_P(Bytes, EucToSjisTest,
    testing::Values(EucCase { "empty", "", "" },
        EucCase { "ascii_stays", "<a href=\"x\">\r\n", "<a href=\"x\">\r\n" },
        EucCase { "hiragana", "x\xA4\xA2y", "x\x82\xA0y" },
        EucCase { "kanji_with_trail_5c", "\xC9\xBD", hyo },
        EucCase { "half_width_katakana", "\x8E\xB1\x8E\xDF", "\xB1\xDF" },
        EucCase { "single_shift_at_end", "a\x8E", "a" },
        EucCase { "lead_byte_at_end_pairs_with_zero", "a\xA4", "a\x82\x7E" },
        EucCase { "0x80_and_0xFF_copied", "\x80\xFF", "\x80\xFF" },
        EucCase { "three_byte_prefix_taken_as_pair", "\x8F\xA1\xA1", "\x78\x40\x81\x1F" }),
    [](const auto& info) { return std::string(info.param.name); });

// --- DbcsPos and DbcsCopy -----------------------------------------------------------------------

struct PosCase
{
    const char* name;
    std::string needle;
    std::string text;
    // Counted in characters from 1, not in bytes; 0 means no match.
    std::size_t position;
};

void PrintTo(const PosCase& c, std::ostream* os)
{
    *os << c.name;
}

class DbcsPosTest : public testing::TestWithParam<PosCase>
{
};

TEST_P(DbcsPosTest, CountsCharacters)
{
    EXPECT_EQ(DbcsPos(GetParam().needle, GetParam().text), GetParam().position);
}

// In "after_double_byte" the b is the third byte but the second character, so the position is 2.
// In "match_cannot_start_on_trail" the text is 0x83 0x41 0x41: the needle 0x41 0x41 fits at the
// second byte, but that byte belongs to the first character, so the answer is 0. An empty needle
// gives 0 as well, not 1.
INSTANTIATE_TEST_SUITE_P(Texts, DbcsPosTest,
    testing::Values(PosCase { "after_double_byte", "b", a_ + "b", 2 }, PosCase { "empty_text", "b", "", 0 },
        PosCase { "empty_needle", "", "abc", 0 }, PosCase { "at_start", "a", "abc", 1 },
        PosCase { "at_end", "c", a_ + a_ + "c", 3 }, PosCase { "whole_text", "abc", "abc", 1 },
        PosCase { "longer_than_text", "abcd", "abc", 0 },
        PosCase { "backslash_trail_is_no_match", "\\", hyo, 0 },
        PosCase { "real_backslash_after_trail", "\\", hyo + "\\", 2 },
        PosCase { "bar_trail_is_no_match", "|", po + "x", 0 },
        PosCase { "match_cannot_start_on_trail", "\x41\x41", a_ + "\x41", 0 },
        PosCase { "double_byte_needle", hyo, "a" + po + hyo, 3 },
        PosCase { "lead_byte_at_end", "\x83", "ab\x83", 3 },
        PosCase { "needle_past_lone_lead_at_end", "\x83x", "ab\x83", 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DbcsCopy, CutsWholeCharacters)
{
    // 25 different double-byte characters: あ い う ... with trail bytes from 0xA0 upwards.
    std::string japanese;
    for (int i = 0; i < 25; ++i)
        japanese += std::string { '\x82', static_cast<char>(0xA0 + i) };
    // The count is in characters: 20 of them are 40 bytes.
    EXPECT_EQ(DbcsCopy(japanese, 1, 20), japanese.substr(0, 40));

    // Four characters in six bytes: a is 1, 表 is 2, b is 3 and ポ is 4. Copying two from character
    // 2 therefore takes three bytes, 表 and b.
    const std::string mixed = "a" + hyo + "b" + po;
    struct Case
    {
        std::size_t first, count;
        std::string result;
    };
    // A count that runs past the end is cut to what is there, and a start past the end gives an
    // empty text. The largest count must mean "the rest": with first 3, a plain first + count
    // would wrap round to 2 and copy nothing.
    for (const Case& c : {
             Case { 1, 1, "a" },
             Case { 2, 1, hyo },
             Case { 2, 2, hyo + "b" },
             Case { 4, 5, po },
             Case { 5, 1, "" },
             Case { 1, 0, "" },
             Case { 0, 2, "a" }, // character 0 does not exist, so only character 1 is in range
             Case { 1, std::numeric_limits<std::size_t>::max(), mixed },
             Case { 3, std::numeric_limits<std::size_t>::max(), "b" + po },
         }) {
        // The cases share one assertion, so its line alone would not tell which of them failed.
        SCOPED_TRACE(testing::Message() << "first " << c.first << ", count " << c.count);
        EXPECT_EQ(DbcsCopy(mixed, c.first, c.count), c.result);
    }
    EXPECT_EQ(DbcsCopy("", 1, 20), "");
    EXPECT_EQ(DbcsCopy("ab\x83", 3, 1), "\x83"); // a lead byte at the end is all there is to copy
    EXPECT_EQ(DbcsCopy(repeat(hyo, 30), 1, 100), repeat(hyo, 30));
}

TEST(DbcsRemoveAll, RemovesWholeCharactersOnly)
{
    // The second byte, 0x77, is also the letter w, which is what makes the false match further
    // down possible.
    const std::string open = "\x81\x77"; // 『
    const std::string close = "\x81\x78"; // 』
    EXPECT_EQ(DbcsRemoveAll(open + hyo + close, open), hyo + close);
    EXPECT_EQ(DbcsRemoveAll(open + "a" + open, open), "a");
    // 0x81 as the second byte of a character, then "w": no 『 there.
    const std::string trailThenW = "\x88\x81w";
    EXPECT_EQ(DbcsRemoveAll(trailThenW, open), trailThenW);
    // An empty needle must leave the text as it is; a search loop that accepted it would match at
    // the same place for ever.
    EXPECT_EQ(DbcsRemoveAll("abc", ""), "abc");
    EXPECT_EQ(DbcsRemoveAll("", open), "");
}

// --- ExtractAfter and ExtractBetween ------------------------------------------------------------

TEST(ExtractAfter, TakesTheBytesUpToTheFirstStop)
{
    struct Case
    {
        std::string text, marker, stop1, stop2, stop3, result;
    };
    // The result runs from the end of the marker to whichever stop comes first in the text,
    // whatever the order of the arguments: with " " and ">" as stops, both "=x y>z" and "=x>y z"
    // give "x". Empty stops are ignored, and when no stop is found the rest of the text is
    // returned. A missing or empty marker gives an empty result. The backslash case cuts 表 in half
    // at its 0x5C and leaves the lone byte 0x95.
    for (const Case& c : {
             Case { "...<p>http://x/ab</p>", "<p>http", "<", "", "", "://x/ab" },
             Case { "abc", "x", "<", "", "", "" },
             Case { "a=rest of it", "a=", "<", "", "", "rest of it" },
             Case { "abc=", "=", "<", "", "", "" },
             Case { "=x y>z", "=", " ", ">", "", "x" },
             Case { "=x>y z", "=", " ", ">", "", "x" },
             Case { "=x;y", "=", " ", ">", ";", "x" },
             Case { "=ab<c", "=", "<c", "", "", "ab<c" }, // a stop of two bytes never matches
             Case { "k=v" + hyo + "\\", "k=", "\\", "", "", "v\x95" }, // byte-wise, like the rest
             Case { "", "a", "b", "", "", "" },
             Case { "abc", "", "c", "", "", "" },
         }) {
        SCOPED_TRACE(c.text + " / " + c.marker);
        EXPECT_EQ(ExtractAfter(c.text, c.marker, c.stop1, c.stop2, c.stop3), c.result);
    }
}

TEST(ExtractBetween, TakesTheTextBetweenTheMarkers)
{
    struct Case
    {
        std::string text, start, end, result;
    };
    // If either marker is missing the result is empty, the same as for markers with nothing
    // between them, so a caller cannot tell the two apart. With repeated pairs the first one wins:
    // "[1][2]" gives "1".
    for (const Case& c : {
             Case { "<a>x</a>", "<a>", "</a>", "x" },
             Case { "<a></a>", "<a>", "</a>", "" },
             Case { "x<a>y", "<a>", "</a>", "" },
             Case { "y</a>", "<a>", "</a>", "" },
             Case { "</a><a>z</a>", "<a>", "</a>", "z" }, // the end is searched after the start only
             Case { "[1][2]", "[", "]", "1" },
             Case { "", "[", "]", "" },
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExtractBetween(c.text, c.start, c.end), c.result);
    }
}

// --- HtmlDecode, AttrValue, TextareaContent -----------------------------------------------------

TEST(HtmlDecode, DecodesTheListedEntitiesInOrder)
{
    struct Case
    {
        std::string text, result;
    };
    // The order of replacement shows in the results. "&amp;lt;" stays "&lt;" because &lt; is
    // handled before &amp;, while "&amp;quot;" becomes a quote because &quot; is handled after it.
    // Each entity gets a single pass, so "&amp;amp;" loses only one level. &nbsp; is removed, not
    // turned into a space, and names match only in the case listed: &LT; stays.
    for (const Case& c : {
             Case { "&amp;lt;", "&lt;" },
             Case { "&amp;quot;", "\"" },
             Case { "a&nbsp;b", "ab" },
             Case { "&lt;b&gt; &amp; &apos;x&apos; &quot;y&quot;", "<b> & 'x' \"y\"" },
             Case { "&Aring;&aring;", "A*a*" },
             Case { "&#39;&eacute;&LT;", "&#39;&eacute;&LT;" },
             Case { "&amp;amp;", "&amp;" },
             Case { "&", "&" },
             Case { "", "" },
         }) {
        EXPECT_EQ(HtmlDecode(c.text), c.result);
    }
}

TEST(AttrValue, ReadsTheValueOfTheTagHoldingTheKey)
{
    struct Case
    {
        const char* name;
        std::string html, key, result;
    };
    // The value may stand before or after the key, but only within the same tag: a value in the
    // tag before or after is not taken. Only value= and VALUE= are recognised. An unquoted value
    // ends at a space or at the closing bracket, a quoted one may hold spaces, and damaged markup
    // without "<" or ">" is still read as far as it goes.
    for (const Case& c :
        {
            Case { "quoted_and_decoded", R"(<input name="x" value="a&amp;b">)", R"(name="x")", "a&b" },
            Case { "key_absent", R"(<input name="x" value="a&amp;b">)", R"(name="y")", "" },
            Case { "unquoted", "<input name=x value=abc>", "name=x", "abc" },
            Case { "unquoted_ends_at_space", "<input name=x value=abc type=hidden>", "name=x", "abc" },
            Case { "quoted_with_space", R"(<input value="a b" name=k>)", "name=k", "a b" },
            Case { "capital_form_first", R"(<INPUT VALUE=X value="y" NAME=k>)", "NAME=k", "X" },
            Case { "capital_quoted", R"(<INPUT NAME=k VALUE="Z z">)", "NAME=k", "Z z" },
            Case { "mixed_case_not_recognised", R"(<input name=k Value="v">)", "name=k", "" },
            Case { "nearest_tag_only", R"(<input value="a"><input name="k" value="b">)", R"(name="k")", "b" },
            Case { "next_tag_not_read", R"(<input name="k"><input value="z">)", R"(name="k")", "" },
            Case { "key_at_very_start", "name=k value=v>", "name=k", "v" },
            Case { "no_closing_bracket", "<input name=k value=v", "name=k", "v" },
            Case { "value_at_very_end", R"(<i name=k value=")", "name=k", "" },
            Case { "empty_html", "", "name=k", "" },
            Case { "japanese_value", "<input name=k value=\"" + hyo + po + "\">", "name=k", hyo + po },
        }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AttrValue(c.html, c.key), c.result);
    }
}

TEST(TextareaContent, ReadsTheDecodedContent)
{
    struct Case
    {
        const char* name;
        std::string html, key, result;
    };
    // The key must stop short of the tag's closing bracket: "name=a>" finds nothing, while
    // "name=a" returns "1" in the last case. Without a closing tag the result is empty, not the
    // rest of the text.
    for (const Case& c : {
             Case { "decoded", R"(<TEXTAREA NAME="smp" rows=3>&lt;a href=&quot;u&quot;&gt;</textarea>)",
                 R"(<TEXTAREA NAME="smp")", R"(<a href="u">)" },
             Case { "key_absent", "<textarea name=a>x</textarea>", "name=b", "" },
             Case { "no_closing_tag", "<textarea name=a>x", "name=a", "" },
             Case { "empty_content", "<textarea name=a></textarea>", "name=a", "" },
             Case { "key_ends_the_tag", "<textarea name=a>x</textarea>", "name=a>", "" },
             Case { "first_textarea_after_key", "<textarea name=a>1</textarea><textarea>2</textarea>",
                 "name=a", "1" },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextareaContent(c.html, c.key), c.result);
    }
}

// --- SafeFileName -------------------------------------------------------------------------------

TEST(SafeFileName, ReplacesEachUnsafeCharacter)
{
    struct Case
    {
        std::string text, result;
    };
    // Spaces, ordinary or full-width, become an underscore; the other unsafe characters become
    // their full-width forms, so one byte may grow to two. The expected text of the "server" case
    // is split into two literals because a hex escape takes every hex digit after it, and the 1
    // would otherwise join \x46.
    for (const Case& c : {
             Case { "a b", "a_b" },
             Case { "a" + zenSpace + "b", "a_b" },
             Case { "\\", "\x81\x8F" },
             Case { "/", "\x81\x5E" },
             Case { ":", "\x81\x46" },
             Case { ",", "\x81\x41" },
             Case { ";", "\x81\x47" },
             Case { "*", "\x81\x96" },
             Case { "?", "\x81\x48" },
             Case { "\"", "\x81\x68" },
             Case { "<", "\x81\x83" },
             Case { ">", "\x81\x84" },
             Case { "|", "\x81\x62" },
             Case { "server:1/x y",
                 "server\x81\x46"
                 "1\x81\x5Ex_y" },
             Case { "plain-name_1.csv", "plain-name_1.csv" },
             Case { "", "" },
         }) {
        EXPECT_EQ(SafeFileName(c.text), c.result);
    }
}

// The text has to be walked by character. In 0x95 0x5C 0x5C the first 0x5C belongs to 表 and stays,
// and only the second is replaced, by 0x81 0x8F.
TEST(SafeFileName, LeavesSecondBytesAlone)
{
    // 表 ends in 0x5C and ポ in 0x7C: only the real "\" and "|" change.
    EXPECT_EQ(SafeFileName(hyo + "\\" + po + "|"), hyo + "\x81\x8F" + po + "\x81\x62");
    // A full-width space must be a whole character: here 0x81 is the trail byte of 0x82 0x81.
    EXPECT_EQ(SafeFileName("\x82\x81\x40"), "\x82\x81\x40");
}

// A Shift-JIS second byte is 0x40 or higher, so "/" (0x2F) and the quote (0x22) cannot be one. If
// 0x83 were paired with whatever follows, the separator would pass through unchanged.
TEST(SafeFileName, DamagedTextCannotHideSeparators)
{
    // A lead byte followed by a byte that cannot be a second byte stands alone.
    EXPECT_EQ(SafeFileName("\x83/x"), "\x83\x81\x5Ex");
    EXPECT_EQ(SafeFileName("\x83\""), "\x83\x81\x68");
    // A lead byte with nothing after it is copied alone.
    EXPECT_EQ(SafeFileName("a\x83"), "a\x83");
}
