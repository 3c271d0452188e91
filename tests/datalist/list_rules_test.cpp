// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The rules of the list tools: the sort key and the comparison, the searches, the CSV file.

#include "datalist/rules/csv_export.h"
#include "datalist/rules/list_search.h"
#include "datalist/rules/list_sort.h"
#include "datalist/rules/short_string.h"
#include "platform/codepage.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <gtest/gtest.h>

using namespace datalist;

namespace {

QStringList row(const QString& caption, const QString& count = {}, const QString& memo = {})
{
    return { caption, QStringLiteral("http://t/"), count, QString(), memo, QString(), QString() };
}

QStringList sorted(std::vector<QStringList> rows, int key, int column)
{
    QCollator collator { QLocale(QLocale::Japanese, QLocale::Japan) };
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::stable_sort(rows.begin(), rows.end(),
        [&](const QStringList& a, const QStringList& b) { return compareRows(a, b, key, collator) < 0; });
    QStringList values;
    for (const QStringList& r : rows)
        values << r.value(column);
    return values;
}

} // namespace

TEST(ListSort, TheSameHeaderTurnsTheDirectionAnotherSortsAscending)
{
    struct Case
    {
        int key, column, next;
    } cases[] = { { 0, 2, 3 }, { 3, 2, -3 }, { -3, 2, 3 }, { 3, 0, 1 }, { -1, 4, 5 }, { -1, 0, 1 } };
    for (const Case& c : cases)
        EXPECT_EQ(nextSortKey(c.key, c.column), c.next) << c.key << " column " << c.column;
}

TEST(ListSort, CountsSortAsNumbersAfterTheEmptyOnes)
{
    const std::vector<QStringList> rows
        = { row("a", "9"), row("b", "10"), row("c", "1"), row("d", ""), row("e", "100"), row("f", "0") };
    EXPECT_EQ(sorted(rows, 3, 2), QStringList({ "", "0", "1", "9", "10", "100" }));
    EXPECT_EQ(sorted(rows, -3, 2), QStringList({ "100", "10", "9", "1", "0", "" }));
}

TEST(ListSort, TimestampsSortInTimeOrderAndCaseCounts)
{
    std::vector<QStringList> rows(3, row("x"));
    rows[0][5] = QStringLiteral("2026/03/07 10:00:00");
    rows[1][5] = QStringLiteral("2025/12/31 23:59:59");
    rows[2][5] = QStringLiteral("2026/03/07 09:59:59");
    EXPECT_EQ(sorted(rows, 6, 5),
        QStringList({ "2025/12/31 23:59:59", "2026/03/07 09:59:59", "2026/03/07 10:00:00" }));

    QCollator collator { QLocale(QLocale::Japanese, QLocale::Japan) };
    collator.setCaseSensitivity(Qt::CaseSensitive);
    EXPECT_NE(compareRows(row("abc"), row("ABC"), 1, collator), 0);
    EXPECT_EQ(compareRows(row("abc"), row("abc"), 1, collator), 0);
    EXPECT_EQ(compareRows(row("b"), row("a"), 0, collator), 0) << "no key, no order";
}

TEST(ListSearch, MatchesAnExactCaseSensitivePartOfAnyColumn)
{
    EXPECT_TRUE(rowMatches(row("s", "", "xabcx"), QStringLiteral("abc")));
    EXPECT_FALSE(rowMatches(row("s", "", "ABC"), QStringLiteral("abc")));
    EXPECT_TRUE(rowMatches({ "", "", "", "", "", "", "リンク切れ" }, QStringLiteral("切れ")));
    EXPECT_FALSE(rowMatches(row("s", "", "xabcx"), QString()));
}

struct SearchCase
{
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    SearchKind kind;
    int current;
    int found;
    bool selectFirst;
};

class ListSearchOrder : public testing::TestWithParam<SearchCase>
{
};

// Rows 0, 2 and 4 match.
TEST_P(ListSearchOrder, LooksOneWayWithoutWrapping)
{
    const std::vector<QStringList> rows = { row("abc0"), row("x1"), row("abc2"), row("x3"), row("abc4") };
    const SearchCase& c = GetParam();
    const SearchResult result = searchRows(rows, QStringLiteral("abc"), c.kind, c.current);
    EXPECT_EQ(result.found, c.found) << c.situation;
    EXPECT_EQ(result.selectFirstRow, c.selectFirst) << c.situation;
}

INSTANTIATE_TEST_SUITE_P(Cases, ListSearchOrder,
    testing::Values(SearchCase { "from the top finds the first", SearchKind::FromTop, 3, 0, false },
        SearchCase { "next after row 0", SearchKind::Next, 0, 2, false },
        SearchCase { "next without a selection starts at the first row", SearchKind::Next, -1, 0, false },
        SearchCase { "next from the last row finds nothing", SearchKind::Next, 4, -1, false },
        SearchCase { "next after the last match does not wrap", SearchKind::Next, 3, 4, false },
        SearchCase { "previous before row 4", SearchKind::Previous, 4, 2, false },
        SearchCase { "previous from the first row finds nothing", SearchKind::Previous, 0, -1, false },
        SearchCase {
            "previous without a selection selects the first row", SearchKind::Previous, -1, -1, true }));

TEST(ListSearch, AnEmptyListOrTermFindsNothing)
{
    EXPECT_EQ(searchRows({}, QStringLiteral("a"), SearchKind::FromTop, -1).found, -1);
    EXPECT_EQ(searchRows({ row("a") }, QString(), SearchKind::FromTop, -1).found, -1);
}

TEST(CsvExport, WritesShiftJisLinesWithTheHeaderAndDoubledQuotes)
{
    const std::vector<QStringList> rows = {
        { "http://s/abc", "http://t/?a=1,b", "3", "本", "say \"hi\"", "2026/03/07 10:00:00", "リンク切れ" },
        { "http://s/d", "", "", "", "", "", "" },
    };
    files::SaveResult error;
    const std::optional<std::string> bytes = csvExportBytes(rows, &error);
    ASSERT_TRUE(bytes) << error.error.toStdString();
    const QString expected = QStringLiteral(
        "\"短縮URL\",\"転送先URL\",\"アクセス数\",\"カテゴリ\",\"備考\",\"タイムスタンプ\"\r\n"
        "\"http://s/abc\",\"http://t/?a=1,b\",\"3\",\"本\",\"say \"\"hi\"\"\","
        "\"2026/03/07 10:00:00\"\r\n"
        "\"http://s/d\",\"\",\"\",\"\",\"\",\"\"\r\n");
    EXPECT_EQ(*bytes, codepage::toCp932(expected).bytes);
    EXPECT_EQ(bytes->substr(1, 2), "\x92\x5a") << "短 in Shift-JIS";
}

TEST(CsvExport, ACellThatWouldRunAsAFormulaIsWrittenAsText)
{
    const struct
    {
        const char* situation;
        QString value;
        QString asText; // the cell as written with the guard
    } cases[] = {
        { "a sum", QStringLiteral("=1+2"), QStringLiteral("\"'=1+2\"") },
        { "a plus", QStringLiteral("+81 3"), QStringLiteral("\"'+81 3\"") },
        { "a minus", QStringLiteral("-2"), QStringLiteral("\"'-2\"") },
        { "an at sign", QStringLiteral("@SUM(A1)"), QStringLiteral("\"'@SUM(A1)\"") },
        { "a call with quotes", QStringLiteral("=HYPERLINK(\"http://x/\")"),
            QStringLiteral("\"'=HYPERLINK(\"\"http://x/\"\")\"") },
        { "the sign later on", QStringLiteral("a=1"), QStringLiteral("\"a=1\"") },
        { "a blank first", QStringLiteral(" =1"), QStringLiteral("\" =1\"") },
        { "a full-width sign", QStringLiteral("＝1"), QStringLiteral("\"＝1\"") },
        { "an empty value", QString(), QStringLiteral("\"\"") },
    };
    for (const auto& c : cases) {
        // The same value in the category and the memo, the columns a captured page fills.
        const std::vector<QStringList> rows {
            { QStringLiteral("http://s/a"), QStringLiteral("http://t/"), QStringLiteral("1"), c.value,
                c.value, QStringLiteral("2026/03/07 10:00:00") },
        };
        const auto line = [&](const QString& cell) {
            return codepage::toCp932(QStringLiteral("\"http://s/a\",\"http://t/\",\"1\",%1,%1,"
                                                    "\"2026/03/07 10:00:00\"\r\n")
                                         .arg(cell))
                .bytes;
        };
        const std::optional<std::string> guarded = csvExportBytes(rows, nullptr);
        ASSERT_TRUE(guarded) << c.situation;
        EXPECT_EQ(guarded->substr(guarded->find("\r\n") + 2), line(c.asText)) << c.situation;
        // Turned off, the value is written as it is.
        const QString plain
            = QStringLiteral("\"%1\"").arg(QString(c.value).replace(u'"', QStringLiteral("\"\"")));
        const std::optional<std::string> raw = csvExportBytes(rows, nullptr, FormulaCells::AsTheyAre);
        ASSERT_TRUE(raw) << c.situation;
        EXPECT_EQ(raw->substr(raw->find("\r\n") + 2), line(plain)) << c.situation;
    }
}

TEST(CsvExport, RefusesACharacterShiftJisCannotWrite)
{
    files::SaveResult error;
    EXPECT_FALSE(csvExportBytes({ row("http://s/a", "", QStringLiteral("café 😀")) }, &error));
    EXPECT_EQ(error.unwritable, QStringLiteral("é😀"));
    EXPECT_TRUE(error.error.contains(QStringLiteral("😀")));
}

TEST(CsvExport, DefaultNameHasTheServerNameMadeSafe)
{
    EXPECT_EQ(defaultCsvName(QStringLiteral("my:server")), QStringLiteral("my：server_短縮データ一覧.csv"));
    EXPECT_EQ(defaultCsvName(QStringLiteral("ブログ")), QStringLiteral("ブログ_短縮データ一覧.csv"));
}

TEST(ShortString, IsTheTextAfterTheLastSlash)
{
    EXPECT_EQ(shortStringOf(QStringLiteral("http://s.example/a/abc1")), QStringLiteral("abc1"));
    EXPECT_EQ(shortStringOf(QStringLiteral("abc1")), QStringLiteral("abc1"));
    EXPECT_EQ(shortStringOf(QStringLiteral("http://s.example/")), QString());
}
