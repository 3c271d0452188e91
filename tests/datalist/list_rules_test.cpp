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

TEST(ListSort, CountsSortAsText)
{
    const std::vector<QStringList> rows = { row("a", "9"), row("b", "10"), row("c", "1") };
    EXPECT_EQ(sorted(rows, 3, 2), QStringList({ "1", "10", "9" }));
    EXPECT_EQ(sorted(rows, -3, 2), QStringList({ "9", "10", "1" }));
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
