// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The counts request of "logget.php" on a real Apache with mod_php: the visits of many logs in
// one answer, counted as the client counts a downloaded log, and the session it leaves free; and
// the caller's address as the server sees it.

#include "tests/server/script_host.h"

#include <QCryptographicHash>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <memory>

using namespace script_test;

namespace {

const std::string kPassword = "count pass";

std::string md5Of(const std::string& text)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex().toStdString();
}

class CountsRequest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_env = loadSandboxEnv();
        ASSERT_TRUE(m_env.has_value()) << "the local test host is not running (LINTRAVO_SANDBOX)";
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_site = std::make_unique<Site>(*m_env, uniqueSiteName("counts-", info->name()));
        m_site->install(kPassword);
    }

    void TearDown() override
    {
        if (m_site) {
            EXPECT_TRUE(m_site->phpProblems().empty()) << "PHP wrote to the error log";
        }
    }

    Response counts(HttpClient& client, const std::string& strings)
    {
        return client.get(m_site->url() + "logget.php?mode=count&strings=" + strings);
    }

    std::optional<SandboxEnv> m_env;
    std::unique_ptr<Site> m_site;
};

TEST_F(CountsRequest, CountsEveryLogAsTheClientCountsItsLines)
{
    m_site->write("log/empty/log.php", "");
    m_site->write("log/three/log.php", "a\tb\n c\n d\t\n");
    m_site->write("log/ends/log.php", "a\rb\nc\r\nd");
    m_site->write("log/blanks/log.php", "\n \r\n\t");
    m_site->write("log/inner/log.php", "\n\na\n\nb\n\n");
    // Every character of code 32 or less is trimmed, not only PHP's usual white space.
    m_site->write("log/controls/log.php", std::string("\x0C\x00\n\na\n\x1F\x0C", 8));
    m_site->write("log/onlycontrols/log.php", "\x01\x1F");
    HttpClient client;
    ASSERT_TRUE(login(client, m_site->url(), kPassword));

    const Response answer
        = counts(client, "three,empty,ends,blanks,inner,controls,onlycontrols,nolog,Bad,three");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body,
        ">counts<\nthree\t3\nempty\t0\nends\t4\nblanks\t0\ninner\t3\ncontrols\t1\nonlycontrols\t0\nnolog\t0\n"
        "Bad\t0\nthree\t3\n");

    EXPECT_EQ(counts(client, "").body, ">counts<\n");
    EXPECT_EQ(client.get(m_site->url() + "logget.php?mode=count").status, 404);
}

// The logs request: each log from the offset asked, its size and the check of its head, whole
// logs up to the most bytes asked and the rest in a later request.
TEST_F(CountsRequest, LogsRequestSendsEachLogFromItsOffset)
{
    const std::string three = "2026/01/01 00:00:00\ta\n2026/01/01 00:00:01\tb\n2026/01/01 00:00:02\tc\n";
    m_site->write("log/three/log.php", three);
    m_site->write("log/empty/log.php", "");
    HttpClient client;
    ASSERT_TRUE(login(client, m_site->url(), kPassword));
    const auto logs = [&](const std::string& query) {
        return client.get(m_site->url() + "logget.php?mode=logs&" + query);
    };
    const std::string md5Empty = "d41d8cd98f00b204e9800998ecf8427e";
    const std::string md5Head20 = md5Of(three.substr(0, 20));

    const Response whole = logs("strings=three,empty,nolog,Bad&from=0,0,0,0");
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body,
        ">logs<\nthree\t" + std::to_string(three.size()) + "\t0\t" + std::to_string(three.size()) + "\t" + md5Empty
            + "\n" + three + "empty\t0\t0\t0\t" + md5Empty + "\nnolog\t-1\t0\t0\t" + md5Empty + "\nBad\t-1\t0\t0\t"
            + md5Empty + "\n>end<\n");
    // From an offset: only what follows, and the check of what the caller holds.
    EXPECT_EQ(logs("strings=three&from=20").body,
        ">logs<\nthree\t" + std::to_string(three.size()) + "\t20\t" + std::to_string(three.size() - 20) + "\t"
            + md5Head20 + "\n" + three.substr(20) + ">end<\n");
    EXPECT_EQ(logs("strings=three&from=" + std::to_string(three.size())).body,
        ">logs<\nthree\t" + std::to_string(three.size()) + "\t" + std::to_string(three.size()) + "\t0\t"
            + md5Of(three) + "\n>end<\n");
    // A log shorter than the offset was emptied since: all of it again.
    EXPECT_EQ(logs("strings=empty&from=500").body, ">logs<\nempty\t0\t0\t0\t" + md5Empty + "\n>end<\n");
    // The most bytes of an answer: the first log cut, the next with nothing yet.
    EXPECT_EQ(logs("strings=three,three&from=0,0&max=10").body,
        ">logs<\nthree\t" + std::to_string(three.size()) + "\t0\t10\t" + md5Empty + "\n" + three.substr(0, 10)
            + "three\t" + std::to_string(three.size()) + "\t0\t0\t" + md5Empty + "\n>end<\n");
    // Offsets that are no numbers count as 0.
    EXPECT_EQ(logs("strings=empty&from=-1").body, ">logs<\nempty\t0\t0\t0\t" + md5Empty + "\n>end<\n");
    EXPECT_EQ(logs("strings=&from=").body, ">logs<\n>end<\n");
    EXPECT_EQ(client.get(m_site->url() + "logget.php?mode=logs").status, 404);

    HttpClient stranger;
    const Response refused = stranger.get(m_site->url() + "logget.php?mode=logs&strings=three&from=0");
    EXPECT_EQ(refused.status, 302);
    EXPECT_EQ(refused.body.find("2026/01/01"), std::string::npos);
}

TEST_F(CountsRequest, AddressRequestAnswersTheCallersAddressToALogin)
{
    HttpClient stranger;
    const Response refused = stranger.get(m_site->url() + "logget.php?mode=address");
    EXPECT_EQ(refused.status, 302);
    EXPECT_EQ(refused.body.find("127.0.0"), std::string::npos);
    for (const std::string address : { "127.0.0.1", "127.0.0.2" }) {
        HttpClient client;
        client.setSourceAddress(address);
        ASSERT_TRUE(login(client, m_site->url(), kPassword)) << address;
        const Response answer = client.get(m_site->url() + "logget.php?mode=address");
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, ">address<\n" + address + "\n");
    }
}

// A log bigger than PHP's memory limit (128 MB by default) is counted all the same, and so are
// the logs asked for with it; line ends across the pieces it is read in count once.
TEST_F(CountsRequest, CountsALogBiggerThanTheMemoryLimit)
{
    m_site->write("log/big/log.php", "a\nb\n");
    const std::filesystem::path big = m_site->dir() / "log/big/log.php";
    std::filesystem::resize_file(big, 160u * 1024 * 1024); // no disk: the zeros are a hole
    std::ofstream(big, std::ios::app | std::ios::binary) << "c\r\nd\n\n";
    m_site->write("log/small/log.php", "x\ny\n");
    std::string pieces = std::string(65535, 'p') + "\r\n" + std::string(65534, 'q') + "\r\r\n\n";
    m_site->write("log/pieces/log.php", pieces + "z" + std::string(65536, ' ') + "\r\n");
    HttpClient client;
    ASSERT_TRUE(login(client, m_site->url(), kPassword));
    const Response answer = counts(client, "small,big,pieces");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, ">counts<\nsmall\t2\nbig\t4\npieces\t5\n");
}

TEST_F(CountsRequest, NeedsTheLogin)
{
    m_site->write("log/three/log.php", "a\nb\nc\n");
    HttpClient client;
    const Response answer = counts(client, "three");
    EXPECT_EQ(answer.status, 302);
    EXPECT_EQ(answer.header("Location").value_or(""), "login.php");
    EXPECT_EQ(answer.body.find("three"), std::string::npos);
}

TEST_F(CountsRequest, ReadsOfOneSessionDoNotWaitForEachOther)
{
    // A log read that is still under way holds no session lock: a second read of the same session
    // answers meanwhile, and the login still stands afterwards. The slow read waits for the test's
    // word instead of a time, so a busy machine cannot make it end too early.
    m_site->write("slow.php",
        "<?php\nrequire __DIR__ . '/config.php';\nlt_require_login_read_only();\n"
        "touch(__DIR__ . '/started');\n"
        "for ($i = 0; $i < 300 && !file_exists(__DIR__ . '/go'); $i++) usleep(50000);\necho 'slow';\n");
    HttpClient slowClient;
    ASSERT_TRUE(login(slowClient, m_site->url(), kPassword));
    HttpClient quickClient;
    quickClient.setCookie("PHPSESSID", slowClient.cookie("PHPSESSID"));
    m_site->write("log/one/log.php", "a\n");

    auto slow = std::async(std::launch::async, [&] { return slowClient.get(m_site->url() + "slow.php"); });
    for (int i = 0; i < 600 && !m_site->exists("started"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(m_site->exists("started"));
    const Response quick = counts(quickClient, "one");
    EXPECT_EQ(quick.body, ">counts<\none\t1\n");
    EXPECT_EQ(slow.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the second read waited for the first one to end";
    m_site->write("go", "");
    EXPECT_EQ(slow.get().body, "slow");
    EXPECT_EQ(slowClient.get(m_site->url() + "shorten.php").status, 200);
}

} // namespace
