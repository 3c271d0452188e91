// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/files/category_list.h"
#include "platform/codepage.h"
#include "tests/core/files/files_test_support.h"
#include "tests/support/text_table.h"

namespace {

// Checks the category list's rules for loading, saving, adding, finding and deleting against real
// files in a temporary working folder. Tests on the fixture put raw bytes at the list's path, load
// them, and compare the names and the report; those that save read the bytes back. In memory a
// category is a QString, on disk it is a CP932 line ended by CRLF, so expected file contents pass
// through cp932(). The rules for accepting, finding and deleting work on values alone and need no
// folder.
const QString categoryPath = QString::fromUtf16(files::kCategoryListPath);
const QString unselected = QStringLiteral("未選択");

// Only the bytes of the conversion are kept, so a character without a CP932 form would go
// unnoticed here; pass text that CP932 can hold.
std::string cp932(const QString& text)
{
    return codepage::toCp932(text).bytes;
}

class CategoryListTest : public WorkFolder
{
};

TEST_F(CategoryListTest, MissingFileGivesTheSingleEntryAndCreatesNoFile)
{
    const files::CategoryLoad loaded = files::loadCategoriesAtStart(work());
    EXPECT_EQ(loaded.names, QStringList { unselected });
    EXPECT_TRUE(loaded.report.ok());
    EXPECT_FALSE(exists(categoryPath));
}

TEST_F(CategoryListTest, EmptyFileIsRewrittenWithTheSingleEntry)
{
    // A file of blank lines counts as empty just like one of zero bytes. Unlike the missing file,
    // both are written back to disk with the single entry.
    for (const std::string& empty : { std::string(), std::string("\r\n\r\n") }) {
        writeBytes(categoryPath, empty);
        const files::CategoryLoad loaded = files::loadCategoriesAtStart(work());
        EXPECT_EQ(loaded.names, QStringList { unselected });
        EXPECT_EQ(readBytes(categoryPath), cp932(unselected) + "\r\n");
    }
}

TEST_F(CategoryListTest, LinesBecomeTheEntriesInFileOrder)
{
    // The three line ends differ on purpose: CRLF, a bare LF, and none after the last line. Spaces
    // around a name belong to it, and 未選択 stays second instead of being moved to the front or
    // added again.
    writeBytes(categoryPath,
        cp932(QStringLiteral("本")) + "\r\n" + cp932(unselected) + "\r\n" + " spaced \n" + "last");
    const files::CategoryLoad loaded = files::loadCategoriesAtStart(work());
    EXPECT_EQ(loaded.names,
        (QStringList {
            QStringLiteral("本"), unselected, QStringLiteral(" spaced "), QStringLiteral("last") }));
    EXPECT_TRUE(loaded.report.ok());
}

TEST_F(CategoryListTest, AddingTheSameNameTwiceGivesTwoEntries)
{
    QStringList names = files::loadCategoriesAtStart(work()).names;
    // acceptsNewCategory gets the name alone, so it cannot see that the second round adds a
    // duplicate. Saving and loading must not merge the two either: the file ends with three lines,
    // 未選択 and twice 情報商材.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(files::acceptsNewCategory(QStringLiteral("情報商材")));
        names.append(QStringLiteral("情報商材"));
        ASSERT_TRUE(files::saveCategories(work(), names).ok());
    }
    EXPECT_EQ(readBytes(categoryPath),
        cp932(unselected) + "\r\n" + cp932(QStringLiteral("情報商材")) + "\r\n"
            + cp932(QStringLiteral("情報商材")) + "\r\n");
    EXPECT_EQ(files::loadCategoriesAtStart(work()).names,
        (QStringList { unselected, QStringLiteral("情報商材"), QStringLiteral("情報商材") }));
}

TEST(CategoryRules, OnlyAnEmptyAnswerIsRefused)
{
    EXPECT_FALSE(files::acceptsNewCategory(QString()));
    // A single space is a valid name; the answer is judged untrimmed.
    EXPECT_TRUE(files::acceptsNewCategory(QStringLiteral(" ")));
    EXPECT_TRUE(files::acceptsNewCategory(QStringLiteral("a")));
}

TEST(CategoryRules, AnExistingEntryIsFoundExactlyAsTyped)
{
    const QStringList names { unselected, QStringLiteral("Blog"), QStringLiteral("ブログ") };
    EXPECT_TRUE(files::isCategoryEntry(names, QStringLiteral("ブログ")));
    EXPECT_TRUE(files::isCategoryEntry(names, unselected));
    EXPECT_FALSE(files::isCategoryEntry(names, QStringLiteral("blog"))); // letter case counts
    EXPECT_FALSE(files::isCategoryEntry(names, QStringLiteral("Ｂｌｏｇ"))); // so does the width
    EXPECT_FALSE(files::isCategoryEntry(names, QStringLiteral(" ブログ"))); // the answer is not trimmed
}

const TextRow kRows[] = {
    { "categoryInputCaption", QString::fromUtf16(files::kCategoryInputCaption), u"カテゴリ名" },
    { "categoryInputPrompt", QString::fromUtf16(files::kCategoryInputPrompt),
        u"追加するカテゴリ名を入力してください." },
    { "categoryDeleteRefused", QString::fromUtf16(files::kCategoryDeleteRefused),
        u"削除できないカテゴリです." },
    { "categoryInUse", files::categoryInUse(QStringLiteral("ブログ")), u"カテゴリ[ブログ]は既にあります." },
};

INSTANTIATE_TEST_SUITE_P(Categories, UserText, testing::ValuesIn(kRows), userTextName);

// One list and the index to delete from it. The situation also becomes the test's name, so it must
// stay unique once its spaces are replaced.
struct DeleteCase
{
    const char* situation;
    QStringList names;
    // May lie outside the list: -1 stands for no selection, and an index equal to the size is
    // refused as well.
    int index;
    bool allowed;
};

void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.situation;
}

class DeleteRuleTest : public ::testing::TestWithParam<DeleteCase>
{
};

TEST_P(DeleteRuleTest, ProtectsTheOnlyUnselectedEntry)
{
    EXPECT_EQ(files::canDeleteCategory(GetParam().names, GetParam().index), GetParam().allowed);
}

// What counts is whether another 未選択 remains. In { a, 未選択 } index 1 is the last one and is
// refused; in { 未選択, 未選択 } the same index may go, because index 0 stays.
INSTANTIATE_TEST_SUITE_P(Lists, DeleteRuleTest,
    ::testing::Values(DeleteCase { "the seeded entry", { QStringLiteral("未選択") }, 0, false },
        DeleteCase {
            "the seeded entry among others", { QStringLiteral("a"), QStringLiteral("未選択") }, 1, false },
        DeleteCase { "an ordinary entry", { QStringLiteral("未選択"), QStringLiteral("a") }, 1, true },
        DeleteCase { "a duplicate of the seeded entry",
            { QStringLiteral("未選択"), QStringLiteral("未選択") }, 1, true },
        DeleteCase { "nothing selected", { QStringLiteral("a") }, -1, false },
        DeleteCase { "past the end", { QStringLiteral("a") }, 1, false }),
    [](const ::testing::TestParamInfo<DeleteCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "past the end" becomes
        // "past_the_end". The cast keeps std::isalnum defined for chars that are negative.
        std::string name = info.param.situation;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(CategoryListTest, ANameWithoutACp932FormIsRefusedAndNothingIsWritten)
{
    // The old content serves as the witness: one bad name refuses the whole save, even though "a"
    // could be written, and the file keeps its bytes.
    writeBytes(categoryPath, "a\r\n");
    const files::SaveResult result
        = files::saveCategories(work(), { QStringLiteral("a"), QStringLiteral("絵文字😀") });
    EXPECT_FALSE(result.ok());
    // Holds just the offending character, not the name 絵文字😀 around it.
    EXPECT_EQ(result.unwritable, QStringLiteral("😀"));
    EXPECT_EQ(result.error, QStringLiteral("次の文字はカテゴリ名に保存できません: 😀"));
    EXPECT_EQ(readBytes(categoryPath), "a\r\n");
}

TEST_F(CategoryListTest, DamagedLinesAreReportedAndTheRestLoads)
{
    writeBytes(categoryPath, std::string("ok\r\n\x82\r\nbin\0ary\r\nfine\r\n", 22));
    const files::CategoryLoad loaded = files::loadCategoriesAtStart(work());
    // Damaged lines still take up an entry each, so the positions match the lines of the file.
    ASSERT_EQ(loaded.names.size(), 4);
    EXPECT_EQ(loaded.names.first(), QStringLiteral("ok"));
    EXPECT_EQ(loaded.names.last(), QStringLiteral("fine"));
    ASSERT_EQ(loaded.report.problems.size(), 2);
    EXPECT_TRUE(loaded.report.problems[0].startsWith(QStringLiteral("2行目")));
    EXPECT_TRUE(loaded.report.problems[1].startsWith(QStringLiteral("3行目")));
}

TEST_F(CategoryListTest, ADamagedLineKeepsItsBytesThroughASave)
{
    const std::string original("ok\r\n\x82\r\nbin\0ary\r\n", 16);
    writeBytes(categoryPath, original);
    files::CategoryLoad loaded = files::loadCategoriesAtStart(work());
    ASSERT_EQ(loaded.names.size(), 3);
    ASSERT_EQ(loaded.stored.size(), 3);
    // stored runs parallel to names. An empty item means the line was read intact and is written
    // from its name; a damaged line is written back from its stored bytes.
    EXPECT_TRUE(loaded.stored[0].isEmpty());
    loaded.names.append(QStringLiteral("new"));
    // Keeps both lists the same length; the new name has no earlier bytes to preserve.
    loaded.stored.append(QByteArray());
    const files::SaveResult saved = files::saveCategories(work(), loaded.names, loaded.stored);
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    EXPECT_EQ(readBytes(categoryPath), original + "new\r\n");
}

TEST_F(CategoryListTest, AFolderInPlaceOfTheFileIsReportedAndNotOverwritten)
{
    // A folder at the list's path exists but cannot be read as a file, so it must be told apart
    // from a missing file, which loads without a problem.
    ASSERT_TRUE(QDir(work()).mkpath(categoryPath));
    const files::CategoryLoad loaded = files::loadCategoriesAtStart(work());
    EXPECT_EQ(loaded.names, QStringList { unselected });
    EXPECT_FALSE(loaded.report.ok());
    EXPECT_TRUE(QFileInfo(path(categoryPath)).isDir());
}

} // namespace
