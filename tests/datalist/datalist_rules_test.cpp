// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The rules of the data page without widgets: rows from data-list lines and lines from rows,
// counting logs, the counts answer, what an upload keeps, and the editor's values.

#include "datalist/rules/access_count_rules.h"
#include "datalist/rules/edit_rules.h"
#include "datalist/rules/kanri_row.h"
#include "datalist/rules/short_string.h"
#include "datalist/rules/stored_text.h"
#include "datalist/rules/upload_rules.h"
#include "datalist/rules/working_copy.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace datalist;

namespace {

// Feeds literal values to the functions behind the data page and compares what comes back, with no
// widget, file or server involved. Tables of cases drive row building, the stored form of texts
// and log counting; the other tests spell their values out. The line tests run both ways: buildRow
// makes a row, a test alters some of its texts, and buildLine turns it back into a line, given the
// same script URL both times. The tests share no state but this constant, which ends in a slash
// because buildRow puts it before the short string as it is.
const QString kScript = QStringLiteral("http://host.example/s/");

// Gathers the texts in column order, so that one comparison covers the whole row and a failure
// prints every column.
QStringList textsOf(const KanriRow& row)
{
    QStringList texts;
    for (const QString& text : row.texts)
        texts << text;
    return texts;
}

struct RowCase
{
    // GoogleTest finds this friend by argument-dependent lookup and prints the situation for a
    // parameter instead of its raw bytes.
    friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    std::string line;
    QStringList expected; // empty: no row
};

class RowBuilding : public testing::TestWithParam<RowCase>
{
};

TEST_P(RowBuilding, MakesTheSevenColumns)
{
    const RowCase& c = GetParam();
    const std::optional<KanriRow> row = buildRow(c.line, kScript);
    // An empty expectation stands for a line that gives no row; returning here keeps the
    // dereference below from an empty optional.
    if (c.expected.isEmpty()) {
        EXPECT_FALSE(row) << c.situation;
        return;
    }
    ASSERT_TRUE(row) << c.situation;
    EXPECT_EQ(textsOf(*row), c.expected) << c.situation;
}

// A line holds target, short string, memo, timestamp, count and category, while a row begins with
// the short URL and the target and has category before memo. The third and seventh texts stay
// empty, so the 99 of the first case shows up nowhere. The last case rules out QString::trimmed
// for deciding what is blank, since that would strip U+3000 too.
INSTANTIATE_TEST_SUITE_P(Lines, RowBuilding,
    testing::Values(RowCase { "all six fields; the stored count is not read",
                        "http://t.example/a?b=1\tabc12\tメモ\t2010/05/09 07:03:00\t99\tカテ",
                        { "http://host.example/s/abc12", "http://t.example/a?b=1", "", "カテ", "メモ",
                            "2010/05/09 07:03:00", "" } },
        RowCase { "fewer than six fields leave the rest empty", "http://t/\tx1",
            { "http://host.example/s/x1", "http://t/", "", "", "", "", "" } },
        RowCase { "blank line", "", {} }, RowCase { "only blanks and control characters", " \t \x01", {} },
        RowCase { "short string, target and timestamp are trimmed, memo and category keep their blanks",
            "  http://t/ \t x2 \t  メモ \t 2010/01/01 00:00:00 \t0\t カテ ",
            { "http://host.example/s/x2", "http://t/", "", " カテ ", "  メモ ", "2010/01/01 00:00:00", "" } },
        RowCase { "full-width blanks are no blanks to trim", "http://t/\tx3\t\u3000メモ\u3000",
            { "http://host.example/s/x3", "http://t/", "", "", "\u3000メモ\u3000", "", "" } }));

TEST(RowBuildingScriptUrl, GluesTheShortStringWithoutASeparator)
{
    const std::optional<KanriRow> row = buildRow("http://t/\tab1", QStringLiteral("http://h/s"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->texts[kShortUrlColumn], QStringLiteral("http://h/sab1"));
}

// ---------------------------------------------------------------- line building

TEST(LineBuilding, WritesTheFieldsOfTheRowBack)
{
    const std::string line = "http://t.example/a\tabc12\tメモ &amp; x\t2010/05/09 07:03:00\t0\tカテ";
    KanriRow row = *buildRow(line, kScript);
    // The count written comes from the row's text, trimmed to 17, and not from the 0 in the line
    // the row was built from.
    row.texts[kAccessCountColumn] = QStringLiteral(" 17 ");
    EXPECT_EQ(
        buildLine(row, kScript), "http://t.example/a\tabc12\tメモ &amp; x\t2010/05/09 07:03:00\t17\tカテ");

    // A cleared count is written as an empty field, not as 0, and its tab stays, so the category
    // is still the sixth field.
    row.texts[kAccessCountColumn].clear();
    EXPECT_EQ(
        buildLine(row, kScript), "http://t.example/a\tabc12\tメモ &amp; x\t2010/05/09 07:03:00\t\tカテ");
}

TEST(LineBuilding, RemovesEveryOccurrenceOfTheScriptUrlFromTheShortUrl)
{
    KanriRow row;
    // Both copies of the script URL go, which leaves "ab". The other texts are empty, yet all five
    // tabs are written.
    row.texts[kShortUrlColumn] = QStringLiteral("http://h/s/http://h/s/ab");
    EXPECT_EQ(buildLine(row, QStringLiteral("http://h/s/")), "\tab\t\t\t\t");
}

TEST(LineBuilding, NoValueSplitsAFieldOrALine)
{
    KanriRow row = *buildRow("http://t/\tab\tm", kScript);
    // Tab, CR and LF each become one blank, so CR LF leaves two: "a b  c". The target's LF also
    // ends as a blank, which shows that buildLine does not trim it away.
    row.texts[kMemoColumn] = QStringLiteral("a\tb\r\nc");
    row.texts[kTargetUrlColumn] = QStringLiteral("http://t/\n");
    row.texts[kCategoryColumn] = QStringLiteral("x\ty");
    EXPECT_EQ(buildLine(row, kScript), "http://t/ \tab\ta b  c\t\t\tx y");
}

TEST(LineBuilding, AMemoThatIsNoUtf8ComesBackByteForByte)
{
    // Shift-JIS "メモ" and a lone continuation byte: not UTF-8 at all.
    const std::string memo = "\x83\x81\x83\x82\x80";
    const std::string category = "\xff\xfe";
    // Decoding such bytes to a QString replaces them and cannot be undone, so the row has to carry
    // the original bytes beside the shown text for this line to come back unchanged.
    const std::string line = "http://t/\tab\t" + memo + "\t2010/01/01 00:00:00\t3\t" + category;
    KanriRow row = *buildRow(line, kScript);
    // buildRow left the count empty; without the 3 put back, the line would differ in that field
    // alone.
    row.texts[kAccessCountColumn] = QStringLiteral("3");
    EXPECT_EQ(buildLine(row, kScript), line);

    // Edited, the new text is written as UTF-8.
    row.texts[kMemoColumn] = QStringLiteral("新メモ");
    // The choice between original bytes and new text is made for each field: the memo is encoded
    // anew while the untouched category keeps its two invalid bytes.
    EXPECT_EQ(buildLine(row, kScript), "http://t/\tab\t新メモ\t2010/01/01 00:00:00\t3\t" + category);
}

// ---------------------------------------------------------------- memo and category as stored

struct EscapeCase
{
    friend void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    QString stored;
    QString shown;
    bool roundTrip; // the shown text's stored form is the stored value again
};

class StoredText : public testing::TestWithParam<EscapeCase>
{
};

TEST_P(StoredText, ShowsTheTextAndStoresItAsTheScriptsDo)
{
    const EscapeCase& c = GetParam();
    EXPECT_EQ(shownText(c.stored), c.shown) << c.situation;
    // A false flag is a check as well: storing the shown text must then give something else than
    // the stored value. "&#39;&apos;" shows as two apostrophes, which are stored as
    // "&#039;&#039;". For such values buildLine has to fall back on the original bytes when
    // nothing was edited.
    EXPECT_EQ(storedText(c.shown) == c.stored, c.roundTrip) << c.situation;
}

// A single pass turns "&amp;lt;" into "&lt;"; a second one would make it "<" and change what the
// user typed.
INSTANTIATE_TEST_SUITE_P(Values, StoredText,
    testing::Values(EscapeCase { "the five references of the scripts",
                        QStringLiteral("日本語のメモ &quot;引用&quot; &lt;b&gt; &amp; &#039;x&#039;"),
                        QStringLiteral("日本語のメモ \"引用\" <b> & 'x'"), true },
        EscapeCase { "one pass: an escaped reference stays a reference", QStringLiteral("&amp;lt;"),
            QStringLiteral("&lt;"), true },
        EscapeCase {
            "other spellings of the apostrophe", QStringLiteral("&#39;&apos;"), QStringLiteral("''"), false },
        EscapeCase { "stored unescaped by an older program", QStringLiteral("a \"b\" & <c>"),
            QStringLiteral("a \"b\" & <c>"), false },
        EscapeCase { "a reference the scripts never write stays", QStringLiteral("&copy; &#x41; &"),
            QStringLiteral("&copy; &#x41; &"), false },
        EscapeCase { "empty", QString(), QString(), true }));

TEST(LineBuilding, MemoAndCategoryShowAsTextAndGoBackAsStored)
{
    const std::string escaped
        = "http://t/\tab\tメモ &quot;引用&quot; &lt;b&gt;\t2010/01/01 00:00:00\t0\t本&amp;雑誌";
    KanriRow row = *buildRow(escaped, kScript);
    EXPECT_EQ(row.texts[kMemoColumn], QStringLiteral("メモ \"引用\" <b>"));
    EXPECT_EQ(row.texts[kCategoryColumn], QStringLiteral("本&雑誌"));
    row.texts[kAccessCountColumn] = QStringLiteral("0");
    EXPECT_EQ(buildLine(row, kScript), escaped);
    // Each special character is escaped once: the ampersands of the new "&#039;" and "&lt;" are
    // not escaped again.
    row.texts[kMemoColumn] = QStringLiteral("新 'x' & <y>");
    EXPECT_EQ(buildLine(row, kScript),
        "http://t/\tab\t新 &#039;x&#039; &amp; &lt;y&gt;\t2010/01/01 00:00:00\t0\t本&amp;雑誌");

    // Unedited, a memo stored unescaped keeps its bytes; edited, it is stored escaped.
    const std::string raw = "http://t/\tab\ta \"b\" & <c>\t2010/01/01 00:00:00\t0\t";
    KanriRow older = *buildRow(raw, kScript);
    older.texts[kAccessCountColumn] = QStringLiteral("0");
    EXPECT_EQ(buildLine(older, kScript), raw);
    // One added character is enough to have the whole memo written in escaped form, including the
    // quotes and brackets that were stored raw before.
    older.texts[kMemoColumn] += QStringLiteral("!");
    EXPECT_EQ(buildLine(older, kScript),
        "http://t/\tab\ta &quot;b&quot; &amp; &lt;c&gt;!\t2010/01/01 00:00:00\t0\t");
}

// ---------------------------------------------------------------- counts

struct CountCase
{
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    std::string body;
    int lines;
};

class LogCounting : public testing::TestWithParam<CountCase>
{
};

TEST_P(LogCounting, CountsTheTrimmedLines)
{
    EXPECT_EQ(countLogLines(GetParam().body), GetParam().lines) << GetParam().situation;
}

// Blanks and line ends around the whole body go first, then the lines are counted. So "\n\n a\n"
// counts 1, while the empty line inside "a\n\nb\n" counts and gives 3. CR LF is one line end;
// taken as two, "a\rb\nc\r\nd" would give 5 instead of 4.
INSTANTIATE_TEST_SUITE_P(Bodies, LogCounting,
    testing::Values(CountCase { "empty log", "", 0 }, CountCase { "only line ends", "\n\r\n \n", 0 },
        CountCase { "three lines each ended by LF", "a\tb\n c\n d\t\n", 3 },
        CountCase { "last line without its line end", "a\nb", 2 },
        CountCase { "CR, LF and CR LF each end a line", "a\rb\nc\r\nd", 4 },
        CountCase { "empty lines inside count", "a\n\nb\n", 3 },
        CountCase { "leading blank lines do not count", "\n\n a\n", 1 }));

TEST(CountAnswer, GivesTheCountsOfEveryStringAsked)
{
    // "Bad!" is no short string, so the query leaves it out. The answer below lacks it too and is
    // still accepted, although the same list is passed as asked.
    const std::vector<std::string> asked = { "ab", "cd", "Bad!" };
    EXPECT_EQ(countQuery(asked), "strings=ab,cd");
    const auto counts = readCountAnswer(">counts<\nab\t3\ncd\t0\n", asked);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->at("ab"), 3);
    EXPECT_EQ(counts->at("cd"), 0);
}

TEST(CountAnswer, RefusesWhatIsNoCompleteAnswer)
{
    const std::vector<std::string> asked = { "ab", "cd" };
    // In turn: nothing, an error page, a missing string, a count that is no number, a blank in
    // place of the tab, a negative count. One faulty line refuses the whole answer, so no partial
    // counts come back.
    for (const char* body : { "", "<h1>Not Found</h1>", ">counts<\nab\t3\n", ">counts<\nab\t3\ncd\tx\n",
             ">counts<\nab 3\ncd\t1\n", ">counts<\nab\t-1\ncd\t1\n" })
        EXPECT_FALSE(readCountAnswer(body, asked)) << body;
}

TEST(ShortStrings, AreLowerCaseLettersAndDigits)
{
    EXPECT_TRUE(isShortString("abc123"));
    for (const char* text : { "", "Abc", "ab-c", "ab c", "ab,c", "あ" })
        EXPECT_FALSE(isShortString(text)) << text;
    // The short string is what follows the last slash: the whole text when there is none, and
    // empty when the slash ends it.
    EXPECT_EQ(shortStringOf(QStringLiteral("http://h/s/ab1")), QStringLiteral("ab1"));
    EXPECT_EQ(shortStringOf(QStringLiteral("noslash")), QStringLiteral("noslash"));
    EXPECT_EQ(shortStringOf(QStringLiteral("http://h/s/")), QString());
}

// ---------------------------------------------------------------- upload

TEST(UploadKeeps, EntriesNeitherInTheRowsNorDeletedByTheUser)
{
    // "bb" has blanks around it here and must still match the row's "bb", or the upload would hold
    // that entry twice. The CR LF line tests that a kept line loses its line end, and the \xff
    // that its bytes are passed on unchanged.
    const std::string server = "http://a/\taa\tm\tt\t0\tc\n"
                               "\n"
                               "http://n1/\tnew1\tm\tt\t0\tc\r\n"
                               "http://b/\t bb \tm\tt\t0\tc\n"
                               "http://d/\tdeleted\tm\tt\t0\tc\n"
                               "http://n2/\tnew2\t\xff\tt\t0\tc\n";
    const std::vector<std::string> kept = entriesToKeep(server, { "aa", "bb" }, { "deleted" });
    EXPECT_EQ(kept,
        (std::vector<std::string> { "http://n1/\tnew1\tm\tt\t0\tc", "http://n2/\tnew2\t\xff\tt\t0\tc" }));
    EXPECT_TRUE(entriesToKeep("", { "aa" }, {}).empty());
}

// The working copy: an upload never loses an entry of the server that the user did not delete.
TEST(WorkingCopy, UploadKeepsWhatTheRowsLackUnlessDeleted)
{
    const std::string server = "t\taa\tm\tts\t1\tc\nt\tbb\tm\tts\t2\tc\nt\tcc\tm\tts\t3\tc\n";
    WorkingCopy copy;
    copy.downloaded("s", { "t\taa\tm\tts\t1\tc", "t\tbb\tm\tts\t2\tc", "t\tcc\tm\tts\t3\tc" });
    // The rows emptied (the page reset under it): every entry stays.
    EXPECT_EQ(copy.upload({}, server).size(), 3U);
    // Counts the server entries that the last upload added to the rows: all three here, one after
    // the next upload.
    EXPECT_EQ(copy.kept(), 3);
    // bb deleted by the user, cc missing from the rows for another reason: only bb goes.
    copy.deleted("bb");
    // For aa the row's line wins, with count 9 over the server's 1, and the kept cc follows the
    // rows.
    EXPECT_EQ(copy.upload({ "t\taa\tm\tts\t9\tc" }, server),
        (std::vector<std::string> { "t\taa\tm\tts\t9\tc", "t\tcc\tm\tts\t3\tc" }));
    EXPECT_EQ(copy.kept(), 1);
}

TEST(WorkingCopy, UnsavedWhileItsLinesDifferFromTheServers)
{
    WorkingCopy copy;
    EXPECT_FALSE(copy.present());
    // Without a downloaded copy there is nothing to compare with, so no lines count as unsaved.
    EXPECT_FALSE(copy.unsaved({ "x" }));
    copy.downloaded("s", { "a", "b" });
    EXPECT_TRUE(copy.cameFrom("s"));
    EXPECT_FALSE(copy.cameFrom("other"));
    EXPECT_FALSE(copy.unsaved({ "a", "b" }));
    EXPECT_TRUE(copy.unsaved({ "b", "a" })); // moved
    EXPECT_TRUE(copy.unsaved({ "a" })); // deleted
    // An upload makes its lines the new basis for comparison: the same { "a" } that was unsaved a
    // moment ago no longer is.
    copy.uploaded({ "a" });
    EXPECT_FALSE(copy.unsaved({ "a" }));
    copy.drop();
    EXPECT_FALSE(copy.present());
    EXPECT_FALSE(copy.cameFrom("s"));
    EXPECT_FALSE(copy.unsaved({ "b" }));
}

TEST(UploadFile, EndsEveryLine)
{
    EXPECT_EQ(uploadFile({ "a", "b" }, "\r\n"), "a\r\nb\r\n");
    // An empty list gives an empty file, not a lone line end.
    EXPECT_EQ(uploadFile({}, "\n"), "");
}

// ---------------------------------------------------------------- editor and moves

TEST(Editor, Values)
{
    EXPECT_EQ(singleLineValue(QStringLiteral("a\tb\r\nc")), QStringLiteral("a b  c"));
    EXPECT_EQ(editedCount(QStringLiteral(" 12 ")), QStringLiteral("12"));
    // An empty count becomes 0 in the editor, unlike in buildLine, which leaves it empty; text
    // that is no number becomes 0 as well.
    EXPECT_EQ(editedCount(QString()), QStringLiteral("0"));
    EXPECT_EQ(editedCount(QStringLiteral("1x")), QStringLiteral("0"));
    EXPECT_EQ(
        editTimestamp(QDateTime(QDate(2010, 5, 9), QTime(19, 3, 0))), QStringLiteral("2010/05/09 19:03:00"));

    const QStringList categories = { QStringLiteral("未選択"), QStringLiteral("本"), QStringLiteral("音楽") };
    EXPECT_EQ(categoryIndex(categories, QStringLiteral(" 音楽 ")), 2);
    // An unknown category falls back to the first choice; only an empty list, which has no first
    // choice, gives -1.
    EXPECT_EQ(categoryIndex(categories, QStringLiteral("ない")), 0);
    EXPECT_EQ(categoryIndex({}, QStringLiteral("本")), -1);

    // The row's own category stays among the choices; a listed one is not added twice.
    EXPECT_EQ(editorCategories(categories, QStringLiteral(" 音楽 ")), categories);
    EXPECT_EQ(editorCategories(categories, QStringLiteral("他の PC")),
        categories + QStringList { QStringLiteral("他の PC") });
    // Even with no categories the row's own empty one is added, so the list has one entry.
    EXPECT_EQ(editorCategories({}, QString()), QStringList { QString() });
}

TEST(Moves, WrapAtTheTopAndStopAtTheBottom)
{
    // With three rows, up from 0 leads to 2, but down from 2 stays at 2. A single row wraps onto
    // itself.
    EXPECT_EQ(movedIndex(1, 3, MoveDirection::Up), 0);
    EXPECT_EQ(movedIndex(0, 3, MoveDirection::Up), 2);
    EXPECT_EQ(movedIndex(0, 3, MoveDirection::Down), 1);
    EXPECT_EQ(movedIndex(2, 3, MoveDirection::Down), 2);
    EXPECT_EQ(movedIndex(0, 1, MoveDirection::Up), 0);
}

} // namespace

// The editor's check of a typed target: what a visitor can be sent to passes.
TEST(EditRules, AcceptableTargets)
{
    // The scheme may be in capitals, and host and path may hold characters outside ASCII.
    for (const char* good : { "http://example.com/", "https://example.com/a?b=c#d", "HTTP://EXAMPLE.COM",
             "http://日本語.jp/パス", "http://127.0.0.1:8080/x" })
        EXPECT_TRUE(acceptableTarget(QString::fromUtf8(good))) << good;
    for (const char* bad :
        { "", "example.com", "ftp://example.com/", "http://", "javascript:alert(1)", "http//x" })
        EXPECT_FALSE(acceptableTarget(QString::fromUtf8(bad))) << bad;
}
