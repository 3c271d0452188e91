// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "maintenance/version_rules.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace maintenance;

TEST(OwnVersion, IsOneFiftyShownAsVer150)
{
    // The number is the shown version times one hundred, so 150 and "Ver 1.50" must change
    // together.
    EXPECT_EQ(ownVersion(), 150);
    EXPECT_EQ(versionLabel(), QStringLiteral("Ver 1.50"));
}

struct ListCase
{
    // GoogleTest finds this by argument-dependent lookup and names a failing case by its situation
    // instead of dumping the struct's bytes.
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    // A view, not a copy: it holds because the cases below are string literals, which outlive the
    // tests.
    std::string_view list;
    int number;
};

class PublishedVersion : public testing::TestWithParam<ListCase>
{
};

TEST_P(PublishedVersion, IsTheFirstLineAsADecimalInteger)
{
    EXPECT_EQ(publishedVersion(GetParam().list), GetParam().number) << GetParam().situation;
}

// The whole first line must be a number once blanks are trimmed: " 152 " gives 152, while "151a"
// gives 0 rather than 151. An empty first line also gives 0, with no search further down, and a
// number too large for an int gives 0 instead of wrapping. As 0 is below the own 150, an
// unreadable list never counts as newer.
INSTANTIATE_TEST_SUITE_P(Lists, PublishedVersion,
    testing::Values(ListCase { "one line", "151", 151 },
        ListCase { "CR LF, more lines", "151\r\nnotes\r\n", 151 }, ListCase { "LF", "149\n200\n", 149 },
        ListCase { "blanks around", " 152 \r\n", 152 }, ListCase { "decimal fraction", "1.51\r\n", 0 },
        ListCase { "letters before digits", "v151", 0 }, ListCase { "letters after digits", "151a", 0 },
        ListCase { "empty list", "", 0 }, ListCase { "empty first line", "\r\n151\r\n", 0 },
        ListCase { "too large", "99999999999999999999", 0 }, ListCase { "negative", "-151", -151 },
        ListCase { "an HTML error page", "<html>151</html>", 0 }));

TEST(NewerVersion, OnlyAboveTheOwnNumber)
{
    EXPECT_TRUE(isNewerVersion(151));
    EXPECT_FALSE(isNewerVersion(150));
    EXPECT_FALSE(isNewerVersion(0));
}

TEST(UpdateServer, AddressesAreTheBaseAndTheirPaths)
{
    // Blanks and the closing slash go, so that the paths, which start with a slash, join without a
    // double one.
    const QString base = updateServerBase(QStringLiteral(" https://up.example.jp/ "));
    EXPECT_EQ(base, QStringLiteral("https://up.example.jp"));
    EXPECT_EQ(usageLogAddress(base), QStringLiteral("https://up.example.jp/hozon/uselog.php"));
    EXPECT_EQ(versionListAddress(base), QStringLiteral("https://up.example.jp/up/uplist.html"));
    EXPECT_EQ(updateFolderAddress(base), QStringLiteral("https://up.example.jp/up/"));
    EXPECT_EQ(
        updateServerBase(QStringLiteral("https://127.0.0.1:8080")), QStringLiteral("https://127.0.0.1:8080"));
}

TEST(UpdateServer, NoneOrNoTlsAddressMeansNoServer)
{
    // Plain HTTP included: anyone on the way could answer with a version list.
    for (const char* setting : { "", "   ", "up.example.jp", "ftp://up.example.jp", "file:///etc", "http://",
             "https://", "http://up.example.jp", "HTTP://up.example.jp/", "http://127.0.0.1:8080" })
        EXPECT_TRUE(updateServerBase(QString::fromLatin1(setting)).isEmpty()) << setting;
}

TEST(Updater, StartsInTheWorkingFolderWithTheUpdateFolderAndTheOwnPath)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir folder(work.path());
    const UpdaterCommand beside = updaterCommand(
        work.path(), QStringLiteral("http://up.example.jp/up/"), folder.filePath("lintravo"));
    EXPECT_EQ(beside.program, folder.filePath(updaterFileName()));
    // The program lies in the working folder, so its path is given relative to it; "./lintravo"
    // resolves only if the updater is started in that folder.
    EXPECT_EQ(beside.arguments,
        QStringList({ QStringLiteral("http://up.example.jp/up/"), QDir::toNativeSeparators("./lintravo") }));
    EXPECT_EQ(beside.workingFolder, folder.absolutePath());

    // A program kept apart from its data folder is named by its full path.
    const UpdaterCommand apart
        = updaterCommand(work.path(), QStringLiteral("http://h/up/"), "/opt/lt/lintravo");
    EXPECT_EQ(apart.arguments.at(1), QDir::toNativeSeparators("/opt/lt/lintravo"));
}
