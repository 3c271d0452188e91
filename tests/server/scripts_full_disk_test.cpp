// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The scripts when a write fails: a full disk and a log folder that cannot be written.
// Nothing half-written stays behind, and nothing is stored that could not be counted.

#include "tests/server/scripts_fixture.h"
#include "tests/server/small_disk.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using namespace script_test;

namespace {

const std::string kWriteError = "<span style=\"color: #ff0000;\">write error</span>";

// A line of the given length, ended by a line feed, that the scripts read as one entry.
std::string entryOfLength(const std::string& shortString, std::size_t length)
{
    const std::string head = "http://example.com/" + shortString + "\t" + shortString + "\t";
    const std::string tail = "\t2020/01/01 00:00:00\t0\t\n";
    return head + std::string(length - head.size() - tail.size(), 'm') + tail;
}

class ScriptsOnAFullDisk : public Scripts
{
protected:
    void SetUp() override
    {
        Scripts::SetUp();
        if (HasFatalFailure())
            return;
        m_disk = std::make_unique<SmallDisk>(site().dir(), 512 * 1024);
        if (!m_disk->mounted())
            GTEST_SKIP() << m_disk->reason();
        site().install(kPassword);
    }

    void TearDown() override
    {
        m_disk.reset();
        Scripts::TearDown();
    }

    // Writes the files as the web server's account would own them, so that it may append.
    void writeOwned(const std::string& relative, const std::string& content)
    {
        site().write(relative, content);
        giveTo(site().dir(), env().runUser);
    }

    std::unique_ptr<SmallDisk> m_disk;
};

// A file whose last block has a few bytes left: the next line fits only in part.
TEST_F(ScriptsOnAFullDisk, AShortAppendIsTakenBack)
{
    const std::string list = entryOfLength("old", 4096 - 10);
    writeOwned("datalist.php", list);
    writeOwned("log/old/log.php", std::string(4096 - 10, 'v') + "\n");
    const std::string log = site().read("log/old/log.php");
    auto client = loggedIn();
    HttpClient visitor;

    m_disk->fill();
    const Response refused = shorten(*client, "http://example.com/a-target-longer-than-ten-bytes", "third");
    EXPECT_NE(refused.body.find(kWriteError), std::string::npos) << refused.body;
    EXPECT_TRUE(shortUrlOf(refused).empty());
    EXPECT_EQ(dataList(), list);
    EXPECT_FALSE(site().exists("log/third")) << "the log made for the entry goes with it";
    const Response visit = visitor.get(U() + "old");
    EXPECT_EQ(visit.status, 302) << "the visitor still gets there, uncounted";
    EXPECT_EQ(site().read("log/old/log.php"), log);

    m_disk->free();
    const Response stored = shorten(*client, "http://example.com/fourth", "fourth");
    EXPECT_EQ(shortUrlOf(stored), U() + "fourth");
    const auto lines = splitLines(dataList());
    ASSERT_EQ(lines.size(), 2u) << dataList();
    EXPECT_EQ(splitFields(lines[1])[0], "http://example.com/fourth");
    EXPECT_EQ(visitor.get(U() + "fourth").header("Location").value_or(""), "http://example.com/fourth");
    ASSERT_EQ(visitor.get(U() + "old").status, 302);
    const auto visits = splitLines(site().read("log/old/log.php"));
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(splitFields(visits[1]).size(), 5u) << visits[1];
}

// ---------------------------------------------------------------- logins on a full disk

const std::string kNotRecorded = "login record not writable";
const std::string kMismatch = "password mismatch";

Response postPassword(HttpClient& client, const std::string& url, const std::string& password)
{
    return client.post(url + "login.php", { { "password", password } });
}

// A failed login that cannot be recorded would never pause a guesser, so while none can be
// recorded no password is let in, the right one neither.
TEST_F(ScriptsOnAFullDisk, NoLoginIsComparedWhileNoFailureCanBeRecorded)
{
    m_disk->fill();
    HttpClient guesser;
    for (int i = 0; i < 12; ++i) {
        const Response r = postPassword(guesser, U(), "guess" + std::to_string(i));
        ASSERT_NE(r.body.find(kNotRecorded), std::string::npos) << "guess " << i << "\n" << r.body;
    }
    HttpClient owner;
    const Response right = postPassword(owner, U(), kPassword);
    EXPECT_NE(right.status, 302);
    EXPECT_NE(right.body.find(kNotRecorded), std::string::npos) << right.body;
    EXPECT_EQ(owner.get(U() + "shorten.php").status, 302) << "not logged in";

    m_disk->free();
    EXPECT_NE(postPassword(guesser, U(), "guess").body.find(kMismatch), std::string::npos);
    EXPECT_TRUE(login(owner, U(), kPassword));
}

// The throttle file takes its room when the login form is first shown: a disk filled later
// still pauses a guesser after ten failures, and the right password waits with it.
TEST_F(ScriptsOnAFullDisk, FailuresAreRecordedInTheRoomTakenBeforeTheDiskFilled)
{
    HttpClient owner;
    ASSERT_EQ(owner.get(U() + "login.php").status, 200);
    ASSERT_TRUE(site().exists("login_throttle.php"));
    m_disk->fill();
    HttpClient guesser;
    for (int i = 0; i < 10; ++i) {
        const Response r = postPassword(guesser, U(), "guess" + std::to_string(i));
        ASSERT_NE(r.body.find(kMismatch), std::string::npos) << "guess " << i << "\n" << r.body;
    }
    const Response right = postPassword(owner, U(), kPassword);
    EXPECT_NE(right.body.find("too many failed logins"), std::string::npos) << right.body;
    EXPECT_EQ(owner.get(U() + "shorten.php").status, 302) << "not logged in";
}

// ---------------------------------------------------------------- a log that cannot be made

TEST_F(Scripts, AnEntryWhoseLogCannotBeMadeIsNotStored)
{
    const std::string list = "http://example.com/\tkept\t\t2020/01/01 00:00:00\t0\t\n";
    site().write("datalist.php", list);
    auto client = loggedIn();
    struct Case
    {
        const char* situation;
        void (*block)(const fs::path& site);
    };
    const std::vector<Case> cases = {
        { "a file where the log folder belongs",
            [](const fs::path& dir) {
                std::ofstream(dir / "log") << "x";
            } },
        { "a log folder nobody may write in",
            [](const fs::path& dir) {
                fs::create_directory(dir / "log");
                fs::permissions(dir / "log",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                        | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
            } },
    };
    for (const Case& c : cases) {
        c.block(site().dir());
        for (const std::string chosen : { "newone", "" }) {
            SCOPED_TRACE(std::string(c.situation) + (chosen.empty() ? ", random string" : ", chosen string"));
            const Response r = shorten(*client, "http://example.com/new", chosen);
            EXPECT_NE(r.body.find(kWriteError), std::string::npos) << r.body;
            EXPECT_TRUE(shortUrlOf(r).empty());
            EXPECT_EQ(dataList(), list);
        }
        fs::permissions(site().dir() / "log", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(site().dir() / "log");
    }
}

} // namespace
