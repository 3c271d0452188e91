// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/csv_batch.h"

#include <gtest/gtest.h>
#include <string>

using namespace shortening;

namespace {

// --- Which encoding a file came in ---

struct EncodingCase
{
    const char* situation;
    friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.situation; }
    std::string bytes;
    CsvEncoding expected;
};

class CsvEncodingTest : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(CsvEncodingTest, IsDetected)
{
    EXPECT_EQ(detectCsvEncoding(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, CsvEncodingTest,
    testing::Values(EncodingCase { "empty file", "", CsvEncoding::ShiftJis },
        EncodingCase { "ASCII only reads the same either way", "http://a/,c,m,\r\n", CsvEncoding::ShiftJis },
        EncodingCase { "byte order mark", "\xEF\xBB\xBFhttp://a/,c,m,\r\n", CsvEncoding::Utf8WithBom },
        EncodingCase { "byte order mark on an empty file", "\xEF\xBB\xBF", CsvEncoding::Utf8WithBom },
        // "http://a/,本,メモ" in each encoding
        EncodingCase { "UTF-8 Japanese without a mark", "http://a/,\xE6\x9C\xAC,\xE3\x83\xA1\xE3\x83\xA2\n",
            CsvEncoding::Utf8 },
        EncodingCase {
            "Shift-JIS Japanese", "http://a/,\x96\x7B,\x83\x81\x83\x82\r\n", CsvEncoding::ShiftJis },
        // "ﾃｽﾄ" in Shift-JIS is C3 BD C4: C3 BD alone is valid UTF-8 ("ý"), the C4 is not
        EncodingCase { "half-width katakana, not UTF-8", "\xC3\xBD\xC4", CsvEncoding::ShiftJis },
        // "ﾃｽ" is C3 BD, valid in both: two-byte UTF-8 alone is no Japanese text
        EncodingCase { "half-width katakana that happen to be UTF-8", "\xC3\xBD,x", CsvEncoding::ShiftJis },
        // "m,© × 1": © is not in Shift-JIS, and the second byte of × (C3 97) would lead a
        // double-byte character there that the space cannot end; no three-byte sequence decides it
        EncodingCase { "UTF-8 with a sign Shift-JIS lacks", "m,\xC2\xA9 \xC3\x97 1", CsvEncoding::Utf8 },
        // "Á" is C3 81: the 81 leads a double-byte character in Shift-JIS, which "," cannot end
        EncodingCase { "UTF-8 letter that Shift-JIS cannot read", "\xC3\x81,x", CsvEncoding::Utf8 },
        EncodingCase { "broken bytes stay Shift-JIS", "\xFF\xFE,x", CsvEncoding::ShiftJis }));

// --- Lines, fields and the file written back ---

TEST(CsvText, BomIsNotPartOfTheFirstLineAndLineEndsOfEveryKindSplit)
{
    const CsvText text = readCsvText("\xEF\xBB\xBFh1\r\nh2\nh3\rh4\r\n");
    EXPECT_EQ(text.encoding, CsvEncoding::Utf8WithBom);
    EXPECT_EQ(text.lines, (std::vector<std::string> { "h1", "h2", "h3", "h4" }));
    EXPECT_EQ(csvOutputText({ "\"a\"", "\"b\"" }, text.encoding), "\xEF\xBB\xBF\"a\"\r\n\"b\"\r\n");
    EXPECT_EQ(csvOutputText({ "\"a\"" }, CsvEncoding::Utf8), "\"a\"\r\n");
}

TEST(CsvRow, FourFieldsQuotedWithQuotesDoubled)
{
    EXPECT_EQ(csvOutputLine({ "a", "b\"c", "d", "" }), "\"a\",\"b\"\"c\",\"d\",\"\"");
    EXPECT_EQ(csvOutputLine(csvRow("")), "\"\",\"\",\"\",\"\"");
    EXPECT_EQ(csvOutputLine(csvRow("u,c,m,s,fifth,sixth")), "\"u\",\"c\",\"m\",\"s\"");
    EXPECT_EQ(csvOutputLine(csvRow("\"u\",\"say \"\"hi\"\"\"")), "\"u\",\"say \"\"hi\"\"\",\"\",\"\"");
}

TEST(CsvRow, SentWhenAmongTheFirstTenWithHttpInTheUrl)
{
    EXPECT_TRUE(csvRowIsSent(0, csvRow("xhttp,c")));
    EXPECT_TRUE(csvRowIsSent(9, csvRow("http://a/")));
    EXPECT_FALSE(csvRowIsSent(10, csvRow("http://a/")));
    EXPECT_FALSE(csvRowIsSent(0, csvRow("URL,http")));
}

TEST(CsvBody, NoShortStringAndCategoryAndMemoAsUtf8)
{
    // "本" in Shift-JIS and UTF-8 give the same body.
    const std::string expected = "orgurl=http%3A%2F%2Fa%2F&cate=%E6%9C%AC&memo=m";
    EXPECT_EQ(csvShortenBody(csvRow("http://a/,\x96\x7B,m"), CsvEncoding::ShiftJis), expected);
    EXPECT_EQ(csvShortenBody(csvRow("http://a/,\xE6\x9C\xAC,m"), CsvEncoding::Utf8), expected);
    // A file with a byte order mark is UTF-8 too.
    EXPECT_EQ(csvShortenBody(csvRow("http://a/,\xE6\x9C\xAC,m"), CsvEncoding::Utf8WithBom), expected);
    // Other than ASCII goes out as a browser requests it, from either encoding.
    EXPECT_EQ(csvShortenBody(csvRow("http://a/\xC3\xA9,c,m"), CsvEncoding::Utf8),
        "orgurl=http%3A%2F%2Fa%2F%25C3%25A9&cate=c&memo=m");
    EXPECT_EQ(csvShortenBody(csvRow("http://a/\xC3\xA9,c,m"), CsvEncoding::Utf8WithBom),
        "orgurl=http%3A%2F%2Fa%2F%25C3%25A9&cate=c&memo=m");
    EXPECT_EQ(csvShortenBody(csvRow("http://a/\x96\x7B,c,m"), CsvEncoding::ShiftJis),
        "orgurl=http%3A%2F%2Fa%2F%25E6%259C%25AC&cate=c&memo=m");
    // A host that has no ASCII form, of a UTF-8 file, with a character Shift-JIS cannot write: not sent.
    EXPECT_EQ(csvShortenBody(csvRow("http://a b\xF0\x9F\x98\x80.jp/,c,m"), CsvEncoding::Utf8), std::nullopt);
}

} // namespace
