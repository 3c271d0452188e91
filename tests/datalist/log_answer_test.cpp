// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The logs request's query and answer, and the log cache that it keeps up to date.

#include "datalist/rules/log_answer.h"
#include "datalist/rules/log_cache.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace datalist;

namespace {

// Checks the text sent to and read from the logs request, then the files that keep the fetched
// logs. Each asked string travels with the offset to read from, and the answer must give the
// strings back in the asked order. The MD5 of an empty input serves twice: as the check field in
// sample answers and as the expected headCheck() of zero bytes. The cache tests open several
// LogCache objects on one temporary folder, so they also show what passes through the files rather
// than through one object.
const std::string kMd5Empty = "d41d8cd98f00b204e9800998ecf8427e";

} // namespace

TEST(LogAnswer, QueryNamesEveryStringWithItsOffset)
{
    EXPECT_EQ(logsQuery({ { "abc", 0 }, { "x1", 1234 } }, 8), "strings=abc,x1&from=0,1234&max=8");
    EXPECT_EQ(logsQuery({}, 10), "strings=&from=&max=10");
}

TEST(LogAnswer, WholeAnswersOnly)
{
    const std::vector<LogAsk> asked { { "abc", 0 }, { "gone", 0 }, { "more", 3 } };
    // Each header holds string, size, offset, byte count and check, split by tabs. The count alone
    // ends the bytes: abc's 4 bytes contain line feeds, and the 2 bytes "xy" run straight into the
    // end mark.
    const std::string good = ">logs<\nabc\t4\t0\t4\t" + kMd5Empty + "\na\nb\ngone\t-1\t0\t0\t" + kMd5Empty
        + "\nmore\t9\t3\t2\tcafe\nxy>end<\n";
    const std::optional<std::vector<LogPart>> parts = readLogsAnswer(good, asked);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3u);
    EXPECT_EQ((*parts)[0].bytes, "a\nb\n");
    EXPECT_EQ((*parts)[0].size, 4);
    EXPECT_EQ((*parts)[1].size, -1);
    EXPECT_EQ((*parts)[2].from, 3);
    EXPECT_EQ((*parts)[2].bytes, "xy");
    EXPECT_EQ((*parts)[2].check, "cafe");

    // Each body breaks one rule. Dropping the last 6 bytes of the good answer removes just ">end<"
    // and its line feed; a log of size 2 cannot give 3 bytes from offset 0.
    const struct
    {
        const char* situation;
        std::string body;
    } bad[] = {
        { "a page of older scripts", "<html><body>login</body></html>" },
        { "the counts answer", ">counts<\nabc\t2\n" },
        { "cut before the end", good.substr(0, good.size() - 6) },
        { "cut inside a log", good.substr(0, 40) },
        { "another string first", ">logs<\ngone\t-1\t0\t0\t" + kMd5Empty + "\n>end<\n" },
        { "more bytes than the log has", ">logs<\nabc\t2\t0\t3\tx\nabc" },
        { "a size that is no number", ">logs<\nabc\tfive\t0\t0\tx\n" },
        { "a field missing", ">logs<\nabc\t5\t0\t5\na\nb\n" },
        { "something after the end", good + "x" },
    };
    for (const auto& c : bad)
        EXPECT_FALSE(readLogsAnswer(c.body, asked)) << c.situation;
    // Nothing asked and nothing answered is still a whole answer, not a failure.
    EXPECT_TRUE(readLogsAnswer(">logs<\n>end<\n", {}));
}

TEST(LogAnswer, HeadCheckIsTheMd5OfTheFirstBytesHeld)
{
    EXPECT_EQ(headCheck("", 0), kMd5Empty);
    EXPECT_EQ(headCheck("abc", 0), kMd5Empty);
    EXPECT_EQ(headCheck("abc", 3), "900150983cd24fb0d6963f7d28e17f72");
    // Only the first 256 bytes enter the check: both sides hash 256 times 'a', and the 'b' in
    // place 257 changes nothing.
    EXPECT_EQ(headCheck(std::string(300, 'a'), 300), headCheck(std::string(256, 'a') + "b", 257));
}

TEST(LogCache, KeepsEachServersLogsApartAndForThisUserAlone)
{
    QTemporaryDir folder;
    LogCache first(QStringLiteral("http://a.example/s/"), folder.path());
    LogCache second(QStringLiteral("http://b.example/"), folder.path());
    EXPECT_EQ(first.bytes("abc"), "");
    ASSERT_TRUE(first.store("abc", "line 1\n"));
    ASSERT_TRUE(first.append("abc", "line 2\n"));
    ASSERT_TRUE(second.store("abc", "other\n"));
    EXPECT_EQ(first.bytes("abc"), "line 1\nline 2\n");
    // A new object on the same folder finds the log, so it was written to disk.
    EXPECT_EQ(LogCache(QStringLiteral("http://b.example/"), folder.path()).bytes("abc"), "other\n");
    // Only short strings name files.
    EXPECT_FALSE(first.store("../x", "no"));
    EXPECT_FALSE(first.store("", "no"));
    first.remove("abc");
    EXPECT_EQ(first.bytes("abc"), "");
    EXPECT_EQ(second.bytes("abc"), "other\n");
    // The other server's log is still stored, which gives the loop a file to look at.
    for (QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        EXPECT_EQ(it.nextFileInfo().permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST(LogCache, StaysWithinItsBoundDroppingTheOldestFirst)
{
    QTemporaryDir folder;
    // The bound of 25 covers both servers together: three logs of 10 bytes make 30, and dropping
    // "old" leaves 20. Counted per server, the 20 bytes here would fit and nothing would go.
    LogCache cache(QStringLiteral("http://a.example/"), folder.path(), 25);
    ASSERT_TRUE(cache.store("old", std::string(10, 'o')));
    // The files' times tell the oldest: the next one is younger.
    QThread::msleep(20);
    ASSERT_TRUE(LogCache(QStringLiteral("http://b.example/"), folder.path(), 25).store("mid", std::string(10, 'm')));
    QThread::msleep(20);
    ASSERT_TRUE(cache.store("new", std::string(10, 'n')));
    cache.trim();
    EXPECT_EQ(cache.bytes("old"), "");
    EXPECT_EQ(cache.bytes("new"), std::string(10, 'n'));
    EXPECT_EQ(LogCache(QStringLiteral("http://b.example/"), folder.path()).bytes("mid"), std::string(10, 'm'));
}
