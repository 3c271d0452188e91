// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The rules of the list tools: the sort key and the comparison, the searches, the CSV file.

#include "datalist/rules/csv_export.h"
#include "datalist/rules/list_search.h"
#include "datalist/rules/list_sort.h"
#include "datalist/rules/short_string.h"
#include "platform/codepage.h"
#include "tests/support/test_seed.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

using namespace datalist;

namespace {

// Checks the list functions on rows built in memory, with no window: sorting, searching, writing
// the CSV bytes and cutting out the short string. rowOf and row make the rows, and sorted turns
// the index order that sortedOrder returns into readable texts of one column. Sorting is also
// checked against referenceOrder, a plain pairwise sort, on random rows that randomText fills. A
// sort key is the column number plus one, negative for descending and 0 for no sorting. The CSV
// tests compare whole byte strings with a text that codepage::toCp932 converts, so order, quoting
// and line ends count too.
KanriRow rowOf(const QStringList& texts)
{
    KanriRow made;
    // value() gives an empty string past the end of the list, so a shorter list, such as the six
    // texts of the formula test, leaves the later columns empty.
    for (int column = 0; column < kKanriColumnCount; ++column)
        made.texts[static_cast<std::size_t>(column)] = texts.value(column);
    return made;
}

KanriRow row(const QString& caption, const QString& count = {}, const QString& memo = {})
{
    return rowOf({ caption, QStringLiteral("http://t/"), count, QString(), memo, QString(), QString() });
}

// Both the sort under test and the reference get a collator made here, so a difference between
// them can only come from the sorting itself. Case sensitivity keeps "abc" and "ABC" from
// comparing equal.
QCollator japaneseCollator()
{
    QCollator collator { QLocale(QLocale::Japanese, QLocale::Japan) };
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

// The column read may differ from the column sorted by: with equal short URLs, the counts beside
// them tell which row came first.
QStringList sorted(const std::vector<KanriRow>& rows, int key, int column)
{
    QStringList values;
    for (const int index : sortedOrder(rows, key, japaneseCollator()))
        values << rows[static_cast<std::size_t>(index)].texts[static_cast<std::size_t>(column)];
    return values;
}

// The order as the list compared two rows before it kept one key per row: each comparison
// through the collator, the count column by value with the empty ones and the non-numbers first.
int referenceCompareCounts(const QString& a, const QString& b, const QCollator& collator)
{
    bool aIsNumber = false;
    bool bIsNumber = false;
    // Blanks around a number do not matter: " 7 " counts as 7. The flag turns false for an empty
    // text or one with letters, and that flag, not the returned 0, tells such a text from a real
    // "0".
    const qulonglong aCount = a.trimmed().toULongLong(&aIsNumber);
    const qulonglong bCount = b.trimmed().toULongLong(&bIsNumber);
    if (aIsNumber && bIsNumber)
        return aCount < bCount ? -1 : (aCount > bCount ? 1 : 0);
    // A number ranks above a text that is none, so ascending order puts "" before "0".
    if (aIsNumber != bIsNumber)
        return aIsNumber ? 1 : -1;
    // Two texts that are not numbers are compared as they stand, with their blanks.
    return collator.compare(a, b);
}

int referenceCompare(const KanriRow& a, const KanriRow& b, int sortKey, const QCollator& collator)
{
    if (sortKey == 0)
        return 0;
    // Key 3 and key -3 both mean column 2. Key 0 has to be handled before this, because 0 - 1 cast
    // to an unsigned index would point far outside the row.
    const auto column = static_cast<std::size_t>(std::abs(sortKey) - 1);
    const int order = column == kAccessCountColumn
        ? referenceCompareCounts(a.texts[column], b.texts[column], collator)
        : collator.compare(a.texts[column], b.texts[column]);
    // The sign turns the comparison round, not the finished list, so rows that compare equal stay
    // equal in both directions.
    return sortKey < 0 ? -order : order;
}

std::vector<int> referenceOrder(const std::vector<KanriRow>& rows, int sortKey)
{
    const QCollator collator = japaneseCollator();
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // The indices start in row order and the sort is stable, so rows with equal texts keep that
    // order. The tests compare index lists, which makes a swapped pair of equal rows show up as a
    // failure.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return referenceCompare(
                   rows[static_cast<std::size_t>(a)], rows[static_cast<std::size_t>(b)], sortKey, collator)
            < 0;
    });
    return order;
}

// Texts that meet the collator's hard cases: case, width, kana, accents, digits inside words,
// blanks and signs, numbers with blanks around them, empty texts, and many equal ones.
QString randomText(std::mt19937& random, bool count)
{
    static const QStringList pieces = { QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"),
        QStringLiteral("Z"), QStringLiteral("ａ"), QStringLiteral("あ"), QStringLiteral("ア"),
        QStringLiteral("ｱ"), QStringLiteral("亜"), QStringLiteral("é"), QStringLiteral("e"),
        QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("１"),
        QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("_"), QStringLiteral("/"),
        QStringLiteral("http://"), QStringLiteral("2026/03/07 10:00:00") };
    // Two of three texts for the count column are numbers from 0 to 39, few enough to repeat
    // often, and one in five of those has blanks around it. The rest fall through to the mixed
    // pieces, so numbers also meet texts that are none.
    if (count && random() % 3 != 0) {
        const QString number = QString::number(random() % 40);
        return random() % 5 == 0 ? QStringLiteral(" %1 ").arg(number) : number;
    }
    QString text;
    // Zero to three pieces: about one text in four comes out empty.
    const auto length = random() % 4;
    for (unsigned i = 0; i < length; ++i)
        text += pieces[static_cast<qsizetype>(random() % static_cast<unsigned>(pieces.size()))];
    return text;
}

} // namespace

TEST(ListSort, TheSameHeaderTurnsTheDirectionAnotherSortsAscending)
{
    struct Case
    {
        // The key before the click, the column clicked and the key expected after it. Key 3
        // belongs to column 2, so clicking column 2 gives -3, while key -1 with column 4 gives 5:
        // another column starts ascending whatever the old sign was.
        int key, column, next;
    } cases[] = { { 0, 2, 3 }, { 3, 2, -3 }, { -3, 2, 3 }, { 3, 0, 1 }, { -1, 4, 5 }, { -1, 0, 1 } };
    for (const Case& c : cases)
        EXPECT_EQ(nextSortKey(c.key, c.column), c.next) << c.key << " column " << c.column;
}

TEST(ListSort, CountsSortAsNumbersAfterTheEmptyOnes)
{
    // Compared as text, "10" and "100" would come before "9"; the expected orders hold only when
    // the values are compared as numbers.
    const std::vector<KanriRow> rows
        = { row("a", "9"), row("b", "10"), row("c", "1"), row("d", ""), row("e", "100"), row("f", "0") };
    EXPECT_EQ(sorted(rows, 3, 2), QStringList({ "", "0", "1", "9", "10", "100" }));
    EXPECT_EQ(sorted(rows, -3, 2), QStringList({ "100", "10", "9", "1", "0", "" }));
}

TEST(ListSort, TimestampsSortInTimeOrderAndCaseCounts)
{
    // The timestamp is column 5, hence key 6. Its fields run from year to second with leading
    // zeros, so the order of the texts is the order in time.
    std::vector<KanriRow> rows(3, row("x"));
    rows[0].texts[5] = QStringLiteral("2026/03/07 10:00:00");
    rows[1].texts[5] = QStringLiteral("2025/12/31 23:59:59");
    rows[2].texts[5] = QStringLiteral("2026/03/07 09:59:59");
    EXPECT_EQ(sorted(rows, 6, 5),
        QStringList({ "2025/12/31 23:59:59", "2026/03/07 09:59:59", "2026/03/07 10:00:00" }));

    // Upper and lower case sort apart: the direction turns their order round. Equal texts keep
    // their order in both directions.
    const std::vector<KanriRow> cased = { row("abc", "1"), row("ABC", "2") };
    // The check does not fix which case comes first. Were the two texts treated as equal, both
    // directions would give "1", "2", and the reversed list "2", "1" would no longer match the
    // ascending one.
    QStringList descending = sorted(cased, -1, 2);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(sorted(cased, 1, 2), descending);
    const std::vector<KanriRow> equal = { row("abc", "1"), row("abc", "2") };
    EXPECT_EQ(sorted(equal, 1, 2), QStringList({ "1", "2" }));
    // Sorting ascending and then reversing the result would give "2", "1" here.
    EXPECT_EQ(sorted(equal, -1, 2), QStringList({ "1", "2" }));
    EXPECT_EQ(sorted({ row("b"), row("a") }, 0, 0), QStringList({ "b", "a" })) << "no key, no order";
}

// One key per row orders exactly as comparing the two rows' texts each time did.
TEST(ListSort, TheOrderOfOneKeyPerRowIsTheOrderOfComparingTexts)
{
    // The random rows all come from one generator started with this seed, so the same seed builds
    // the same lists again; the trace is added to the message of a failing check.
    const unsigned seed = test_support::testSeed(20261221);
    SCOPED_TRACE(test_support::seedTrace(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 20; ++round) {
        // Between 50 and 199 rows.
        std::vector<KanriRow> rows(static_cast<std::size_t>(50 + random() % 150));
        for (KanriRow& made : rows)
            for (int column = 0; column < kKanriColumnCount; ++column)
                made.texts[static_cast<std::size_t>(column)]
                    = randomText(random, column == kAccessCountColumn);
        // Each column is sorted in both directions, and the first difference ends the test,
        // because the later ones would mostly repeat it.
        for (int column = 0; column < kKanriColumnCount; ++column)
            for (const int key : { column + 1, -(column + 1) })
                ASSERT_EQ(sortedOrder(rows, key, japaneseCollator()), referenceOrder(rows, key))
                    << "round " << round << ", key " << key;
    }
    // A list long enough that its keys are made on several threads.
    std::vector<KanriRow> rows(12000);
    // Only the two columns sorted below are filled: one is compared through the collator, the
    // other by value. With 40 different numbers over 12000 rows, ties are plentiful, so the order
    // of equal rows is tested on the long list too.
    for (KanriRow& made : rows)
        for (const int column : { kShortUrlColumn, kAccessCountColumn })
            made.texts[static_cast<std::size_t>(column)] = randomText(random, column == kAccessCountColumn);
    for (const int key : { kShortUrlColumn + 1, -(kAccessCountColumn + 1) })
        EXPECT_EQ(sortedOrder(rows, key, japaneseCollator()), referenceOrder(rows, key))
            << "long list, key " << key;
}

TEST(ListSearch, MatchesAnExactCaseSensitivePartOfAnyColumn)
{
    EXPECT_TRUE(rowMatches(row("s", "", "xabcx").texts, QStringLiteral("abc")));
    EXPECT_FALSE(rowMatches(row("s", "", "ABC").texts, QStringLiteral("abc")));
    EXPECT_TRUE(rowMatches(rowOf({ "", "", "", "", "", "", "リンク切れ" }).texts, QStringLiteral("切れ")));
    // An empty term matches no row, although a plain substring test would find an empty string in
    // any text.
    EXPECT_FALSE(rowMatches(row("s", "", "xabcx").texts, QString()));
}

struct SearchCase
{
    // GoogleTest finds this function through the type of its argument and prints the situation in
    // place of the raw bytes of the struct.
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    SearchKind kind;
    // -1 stands for no selected row.
    int current;
    // -1 stands for no match.
    int found;
    // Set when the search finds nothing but the caller shall select row 0.
    bool selectFirst;
};

class ListSearchOrder : public testing::TestWithParam<SearchCase>
{
};

// Rows 0, 2 and 4 match.
TEST_P(ListSearchOrder, LooksOneWayWithoutWrapping)
{
    const std::vector<KanriRow> rows = { row("abc0"), row("x1"), row("abc2"), row("x3"), row("abc4") };
    const SearchCase& c = GetParam();
    const SearchResult result = searchRows(rows, QStringLiteral("abc"), c.kind, c.current);
    EXPECT_EQ(result.found, c.found) << c.situation;
    EXPECT_EQ(result.selectFirstRow, c.selectFirst) << c.situation;
}

// FromTop ignores the current row: from row 3 it still gives row 0. Next looks at the rows after
// the current one, so from 0 it passes row 1 and gives 2, and from -1 it begins at row 0. Previous
// without a selection has no rows before it and reports that through selectFirstRow, with found
// left at -1.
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

// A list long enough that it is looked through in blocks side by side: still the nearest match.
TEST(ListSearch, ALongListGivesTheNearestMatchInTheDirection)
{
    std::vector<KanriRow> rows(30000, row("x"));
    // Two matches stand side by side and the others far apart. A search has to give the one
    // nearest to its start, not just one that some block found, and must leave out the row it
    // starts from: Previous from 15000 gives 100.
    for (const int at : { 100, 15000, 15001, 29000 })
        rows[static_cast<std::size_t>(at)].texts[kMemoColumn] = QStringLiteral("xabcx");
    const struct
    {
        SearchKind kind;
        int current;
        int found;
    } cases[] = { { SearchKind::FromTop, 20000, 100 }, { SearchKind::Next, 100, 15000 },
        { SearchKind::Next, 15001, 29000 }, { SearchKind::Next, 29000, -1 },
        { SearchKind::Previous, 29999, 29000 }, { SearchKind::Previous, 15000, 100 },
        { SearchKind::Previous, 100, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ(searchRows(rows, QStringLiteral("abc"), c.kind, c.current).found, c.found)
            << "from " << c.current;
}

TEST(ListSearch, AnEmptyListOrTermFindsNothing)
{
    EXPECT_EQ(searchRows({}, QStringLiteral("a"), SearchKind::FromTop, -1).found, -1);
    EXPECT_EQ(searchRows({ row("a") }, QString(), SearchKind::FromTop, -1).found, -1);
}

TEST(CsvExport, WritesShiftJisLinesWithTheHeaderAndDoubledQuotes)
{
    const std::vector<KanriRow> rows = {
        rowOf({ "http://s/abc", "http://t/?a=1,b", "3", "本", "say \"hi\"", "2026/03/07 10:00:00",
            "リンク切れ" }),
        rowOf({ "http://s/d", "", "", "", "", "", "" }),
    };
    files::SaveResult error;
    const std::optional<std::string> bytes = csvExportBytes(rows, &error);
    ASSERT_TRUE(bytes) << error.error.toStdString();
    // Six columns are written. The link mark of the first row, its seventh text, has no place in
    // the file, and empty cells still get their quotes.
    const QString expected = QStringLiteral(
        "\"短縮URL\",\"転送先URL\",\"アクセス数\",\"カテゴリ\",\"備考\",\"タイムスタンプ\"\r\n"
        "\"http://s/abc\",\"http://t/?a=1,b\",\"3\",\"本\",\"say \"\"hi\"\"\","
        "\"2026/03/07 10:00:00\"\r\n"
        "\"http://s/d\",\"\",\"\",\"\",\"\",\"\"\r\n");
    EXPECT_EQ(*bytes, codepage::toCp932(expected).bytes);
    // Byte 0 is the opening quote, so the first character of the header takes bytes 1 and 2. The
    // fixed bytes check the encoding without toCp932, which made the expected text above.
    EXPECT_EQ(bytes->substr(1, 2), "\x92\x5a") << "短 in Shift-JIS";
}

TEST(CsvExport, ACellThatWouldRunAsAFormulaIsWrittenAsText)
{
    // An apostrophe goes in front, inside the quotes, only when the first character is one of = +
    // - @. A sign further on, after a blank or in full width leaves the cell unchanged, and quotes
    // are doubled in guarded cells as well.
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
        const std::vector<KanriRow> rows {
            rowOf({ QStringLiteral("http://s/a"), QStringLiteral("http://t/"), QStringLiteral("1"), c.value,
                c.value, QStringLiteral("2026/03/07 10:00:00") }),
        };
        // One arg() call fills both places marked %1, the category and the memo.
        const auto line = [&](const QString& cell) {
            return codepage::toCp932(QStringLiteral("\"http://s/a\",\"http://t/\",\"1\",%1,%1,"
                                                    "\"2026/03/07 10:00:00\"\r\n")
                                         .arg(cell))
                .bytes;
        };
        const std::optional<std::string> guarded = csvExportBytes(rows, nullptr);
        ASSERT_TRUE(guarded) << c.situation;
        // The header ends at the first line break; skipping its two characters leaves just the
        // data line to compare.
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
    // The characters that cannot be converted are collected in the order of the text, without the
    // ones around them that can.
    EXPECT_EQ(error.unwritable, QStringLiteral("é😀"));
    EXPECT_TRUE(error.error.contains(QStringLiteral("😀")));
}

// A long list is converted in parts: the file and the characters told are those of one piece.
TEST(CsvExport, ALongListIsWrittenInOrderAndTellsCharactersInTheOrderTheyAppear)
{
    std::vector<KanriRow> rows;
    QByteArray expected = codepage::toCp932(
        QStringLiteral(
            "\"短縮URL\",\"転送先URL\",\"アクセス数\",\"カテゴリ\",\"備考\",\"タイムスタンプ\"\r\n"))
                              .bytes.c_str();
    // The number of the row stands in its short URL, count and memo, so a part that is lost,
    // repeated or joined in the wrong place changes the bytes.
    for (int i = 0; i < 2500; ++i) {
        rows.push_back(
            row(QStringLiteral("http://s/%1").arg(i), QString::number(i), QStringLiteral("本%1").arg(i)));
        expected += codepage::toCp932(
            QStringLiteral("\"http://s/%1\",\"http://t/\",\"%1\",\"\",\"本%1\",\"\"\r\n").arg(i))
                        .bytes.c_str();
    }
    const std::optional<std::string> bytes = csvExportBytes(rows, nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(QByteArray::fromStdString(*bytes), expected);

    // The cells are set from the last row to the first, but the characters are told in row order:
    // "ü" of row 10, then "😀é" of row 1500. The "é" of row 2100 is already in the list and is not
    // told twice.
    rows[2100].texts[kMemoColumn] = QStringLiteral("é");
    rows[1500].texts[kMemoColumn] = QStringLiteral("😀é");
    rows[10].texts[kCategoryColumn] = QStringLiteral("ü");
    files::SaveResult error;
    EXPECT_FALSE(csvExportBytes(rows, &error));
    EXPECT_EQ(error.unwritable, QStringLiteral("ü😀é"));
}

TEST(CsvExport, DefaultNameHasTheServerNameMadeSafe)
{
    // A colon cannot stand in a Windows file name, so its full-width form takes its place; a name
    // without such characters stays as it is.
    EXPECT_EQ(defaultCsvName(QStringLiteral("my:server")), QStringLiteral("my：server_短縮データ一覧.csv"));
    EXPECT_EQ(defaultCsvName(QStringLiteral("ブログ")), QStringLiteral("ブログ_短縮データ一覧.csv"));
}

TEST(ShortString, IsTheTextAfterTheLastSlash)
{
    // Without a slash the whole text is the short string, and a URL that ends in a slash has an
    // empty one.
    EXPECT_EQ(shortStringOf(QStringLiteral("http://s.example/a/abc1")), QStringLiteral("abc1"));
    EXPECT_EQ(shortStringOf(QStringLiteral("abc1")), QStringLiteral("abc1"));
    EXPECT_EQ(shortStringOf(QStringLiteral("http://s.example/")), QString());
}
