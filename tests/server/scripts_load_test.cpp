// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The server scripts under simultaneous requests on the local Apache: shortenings never
// store a string twice, and a replaced data list is never seen torn.

#include "tests/server/script_host.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

using namespace script_test;

namespace {

// Puts a live test host under load and checks that the data list stays consistent. One test lets
// sixteen logged-in clients shorten different addresses at once, another lets them compete for the
// same strings, and the third lets visitors follow short links while the whole list is being
// replaced. Clients log in before the threads start. The threads then record outcomes under a
// mutex, and the main thread joins them before it checks the records and the stored list.
const std::string kPassword = "load test";

class ScriptsUnderLoad : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use m_site
        // without checking it.
        m_env = loadSandboxEnv();
        ASSERT_TRUE(m_env.has_value()) << "the local test host is not running (LINTRAVO_SANDBOX)";
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_site = std::make_unique<Site>(*m_env, std::string("load-") + info->name());
        m_site->install(kPassword);
    }

    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when no site was made. Otherwise anything PHP
        // logged fails the test, even if the answers looked right.
        if (m_site) {
            const auto problems = m_site->phpProblems();
            EXPECT_TRUE(problems.empty()) << "PHP wrote to the error log, first: "
                                          << (problems.empty() ? std::string() : problems.front());
        }
    }

    std::string U() const { return m_site->url(); }

    std::optional<SandboxEnv> m_env;
    std::unique_ptr<Site> m_site;
};

std::string shortStringOf(const Response& page, const std::string& siteUrl)
{
    const std::string marker = "<p>" + siteUrl;
    const auto start = page.body.find(marker);
    if (start == std::string::npos)
        return {};
    const auto end = page.body.find('<', start + marker.size());
    return page.body.substr(start + marker.size(), end - start - marker.size());
}

TEST_F(ScriptsUnderLoad, SixteenClientsShortenAtOnceWithoutDuplicates)
{
    constexpr int kClients = 16;
    constexpr int kEach = 20;
    std::vector<std::unique_ptr<HttpClient>> clients;
    // Logging in before any thread exists lets ASSERT_TRUE leave the test at once. Leaving with
    // threads still joinable would end the whole program.
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<HttpClient>());
        ASSERT_TRUE(login(*clients.back(), U(), kPassword));
    }

    std::mutex mutex;
    std::vector<std::string> answered;
    std::vector<std::string> failures;
    // The threads spin on this flag until all of them exist, so that the posts really overlap
    // instead of starting one after the other.
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        // The client number is copied because the loop goes on changing it. The rest is captured
        // by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, c] {
            while (!go.load())
                std::this_thread::yield();
            for (int n = 0; n < kEach; ++n) {
                const Response r = clients[c]->post(U() + "shorten.php",
                    { { "orgurl", "http://example.com/" + std::to_string(c) + "/" + std::to_string(n) },
                        { "tinystring", "" }, { "cate", "c" + std::to_string(c) },
                        { "memo", "m" + std::to_string(n) } });
                const std::string s = shortStringOf(r, U());
                // Locked only after the answer is in. Holding the mutex during the post would make
                // the clients take turns and remove the load.
                std::lock_guard<std::mutex> lock(mutex);
                if (r.status != 200 || s.empty())
                    failures.push_back(
                        std::to_string(r.status) + " " + r.error + " " + r.body.substr(0, 200));
                else
                    answered.push_back(s);
            }
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();

    // The streamed text is evaluated only if the check fails, so front() is called only when there
    // is an entry.
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, first: " << failures.front();
    ASSERT_EQ(answered.size(), static_cast<std::size_t>(kClients * kEach));

    // One whole line as these posts must leave it: target, generated string, memo, time, a count
    // of 0 and category. Two writes mixed into each other would not match.
    const std::regex wellFormed(
        R"(http://example\.com/\d+/\d+\t[a-z0-9]{6,8}\tm\d+\t\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\t0\tc\d+)");
    const std::string list = m_site->read("datalist.php");
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back(), '\n');
    const auto lines = splitLines(list);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kClients * kEach));
    std::set<std::string> stored;
    for (const auto& line : lines) {
        EXPECT_TRUE(std::regex_match(line, wellFormed)) << line;
        // insert() reports false for a string that is already in the set, which exposes a
        // duplicate even if the number of lines is right.
        EXPECT_TRUE(stored.insert(splitFields(line)[1]).second) << "stored twice: " << line;
    }
    // Ties the answers to the file. If two clients were told the same string, the 320 answers
    // would shrink to 319 different ones and no longer equal 320 stored strings.
    EXPECT_EQ(stored, std::set<std::string>(answered.begin(), answered.end()));
}

TEST_F(ScriptsUnderLoad, SimultaneousChoicesOfOneStringStoreItOnce)
{
    constexpr int kClients = 16;
    const std::vector<std::string> wanted = { "race0", "race1", "race2", "race3", "race4" };
    std::vector<std::unique_ptr<HttpClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<HttpClient>());
        ASSERT_TRUE(login(*clients.back(), U(), kPassword));
    }
    std::mutex mutex;
    std::map<std::string, int> won;
    int used = 0;
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            while (!go.load())
                std::this_thread::yield();
            for (const std::string& s : wanted) {
                const Response r = clients[c]->post(U() + "shorten.php",
                    { { "orgurl", "http://example.com/" + std::to_string(c) }, { "tinystring", s } });
                // An answer that is neither a success nor "used string" is counted nowhere, so it
                // shows up as a shortfall in the totals below.
                std::lock_guard<std::mutex> lock(mutex);
                if (!shortStringOf(r, U()).empty())
                    ++won[s];
                else if (r.body.find(">used string<") != std::string::npos)
                    ++used;
            }
        });
    }
    go = true;
    for (auto& t : threads)
        t.join();
    // For a string nobody won, the map's operator[] yields 0, and the check fails for that string
    // by name.
    for (const std::string& s : wanted)
        EXPECT_EQ(won[s], 1) << s;
    // 16 clients times 5 strings make 80 posts. 5 of them win, so 75 must be told that the string
    // is taken.
    EXPECT_EQ(used, kClients * static_cast<int>(wanted.size()) - static_cast<int>(wanted.size()));
    EXPECT_EQ(splitLines(m_site->read("datalist.php")).size(), wanted.size());
}

TEST_F(ScriptsUnderLoad, RedirectsDuringReplacementSeeTheOldOrTheNewList)
{
    // Both lists hold the "keep" strings (with different targets); only the old one holds
    // "gone" strings. A torn list would lose "keep" strings for a moment.
    std::string oldList;
    // The targets contain "old" or "new", so a redirect's Location shows which list answered it.
    std::string newList;
    for (int i = 0; i < 150; ++i) {
        const std::string n = std::to_string(1000 + i);
        oldList += "http://example.com/old/" + n + "\tkeep" + n + "\tmemo\t2020/01/01 00:00:00\t0\tcat\n";
        oldList += "http://example.com/old/" + n + "\tgone" + n + "\tmemo\t2020/01/01 00:00:00\t0\tcat\n";
        newList += "http://example.com/new/" + n + "\tkeep" + n + "\tmemo\t2021/01/01 00:00:00\t5\tcat\n";
    }
    m_site->write("datalist.php", oldList);
    HttpClient uploader;
    ASSERT_TRUE(login(uploader, U(), kPassword));

    std::atomic<bool> stop { false };
    std::mutex mutex;
    std::vector<std::string> wrong;
    std::atomic<int> requests { 0 };
    std::vector<std::thread> visitors;
    for (int v = 0; v < 8; ++v) {
        visitors.emplace_back([&, v] {
            HttpClient visitor;
            // Each visitor starts at its own number, so the eight do not ask for the same entries
            // in step.
            int i = v;
            while (!stop.load()) {
                // Steps of 7 reach all 150 entries, as 7 and 150 share no factor. Because 150 is a
                // multiple of 3, "gone" is asked for 1000, 1003 and so on, and "keep" for the
                // numbers between.
                const std::string n = std::to_string(1000 + (i * 7) % 150);
                const bool keep = i % 3 != 0;
                const Response r = visitor.get(U() + (keep ? "keep" : "gone") + n);
                ++requests;
                const std::string location = r.header("Location").value_or("");
                // A "keep" string must redirect at all times, to either target. A "gone" string
                // may redirect to the old target or be missing, and a missing one must give the
                // plain 404 page.
                const bool fine = keep ? (r.status == 302
                                      && (location == "http://example.com/old/" + n
                                          || location == "http://example.com/new/" + n))
                                       : ((r.status == 302 && location == "http://example.com/old/" + n)
                                           || (r.status == 404 && r.body == "<h1>Not Found</h1>"));
                if (!fine) {
                    std::lock_guard<std::mutex> lock(mutex);
                    wrong.push_back((keep ? "keep" : "gone") + n + ": " + std::to_string(r.status) + " "
                        + location + " " + r.body.substr(0, 100));
                }
                ++i;
            }
        });
    }
    std::vector<std::string> uploadFailures;
    for (int round = 0; round < 30; ++round) {
        // Each replacement waits for a few visits, so the two really interleave.
        const int seen = requests.load();
        // Gives up after 2000 sleeps of at least 1 ms, so visitors that got stuck cannot hang the
        // test.
        for (int wait = 0; wait < 2000 && requests.load() < seen + 4; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Even rounds send the new list and odd ones the old. Round 29 therefore ends on the old
        // list, and the extra upload after the loop is a real change again.
        const std::string& list = round % 2 == 0 ? newList : oldList;
        const Response r
            = uploader.postMultipart(U() + "sync.php", { { "upload_file", "datalist.tmp", list } });
        // Failures are collected, not asserted, because leaving the test here would destroy
        // visitor threads that are still running.
        if (r.body != "<p>success</p>")
            uploadFailures.push_back(std::to_string(r.status) + " " + r.body);
    }
    const Response last
        = uploader.postMultipart(U() + "sync.php", { { "upload_file", "datalist.tmp", newList } });
    // The visitors loop until this is set. Once they are joined, "wrong" can be read without the
    // mutex.
    stop = true;
    for (auto& t : visitors)
        t.join();

    EXPECT_EQ(last.body, "<p>success</p>");
    EXPECT_TRUE(uploadFailures.empty()) << uploadFailures.front();
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << requests.load()
                               << " wrong, first: " << wrong.front();
    // 30 rounds that each wait for 4 more visits make 120. Fewer means that some wait ran out.
    EXPECT_GE(requests.load(), 120) << "the visitors ran alongside the uploads";
    EXPECT_EQ(m_site->read("datalist.php"), newList);
    EXPECT_FALSE(m_site->exists("datalist.tmp"));
}

} // namespace
