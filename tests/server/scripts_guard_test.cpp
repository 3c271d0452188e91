// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// What keeps others out: guessed passwords, requests that other sites' pages make with the
// user's login, and the folder's private files under any spelling.

#include "tests/server/scripts_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace script_test;

namespace {

const std::string kMismatch = "<span style=\"color: #ff0000;\">password mismatch</span>";
const std::string kPaused = "too many failed logins";

// ---------------------------------------------------------------- login throttle

class LoginThrottle : public Scripts
{
protected:
    void SetUp() override
    {
        Scripts::SetUp();
        if (HasFatalFailure())
            return;
        // Pauses of 3 s and then 6 s, so that the test can wait for one to end with time to spare
        // on a busy machine.
        std::string config = site().read("config.php");
        const std::string from = "$pnLoginPause = 300;";
        ASSERT_NE(config.find(from), std::string::npos);
        config.replace(config.find(from), from.size(), "$pnLoginPause = 3;");
        site().write("config.php", config);
    }

    Response post(HttpClient& client, const std::string& password)
    {
        return client.post(U() + "login.php", { { "password", password } });
    }

    void failTimes(int times)
    {
        HttpClient guesser;
        for (int i = 0; i < times; ++i) {
            const Response r = post(guesser, "guess" + std::to_string(i));
            ASSERT_NE(r.body.find(kMismatch), std::string::npos) << "guess " << i << "\n" << r.body;
        }
    }

    bool paused()
    {
        HttpClient client;
        const Response r = post(client, kPassword);
        if (r.status == 302)
            return false;
        EXPECT_NE(r.body.find(kPaused), std::string::npos) << r.body;
        EXPECT_EQ(client.get(U() + "shorten.php").status, 302) << "no login while paused";
        return true;
    }
};

TEST_F(LoginThrottle, TenFailuresPauseTheClientAndEachPauseLastsLonger)
{
    failTimes(9);
    EXPECT_FALSE(paused()) << "the right password is let in at once, and clears the failures";
    failTimes(9);
    EXPECT_FALSE(paused());
    failTimes(10);
    EXPECT_TRUE(paused()) << "even the right password waits";
    HttpClient guesser;
    EXPECT_EQ(post(guesser, "another guess").body.find(kMismatch), std::string::npos)
        << "a guess while paused is not even compared";

    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    failTimes(10);
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    EXPECT_TRUE(paused()) << "the second pause is twice as long";
}

TEST_F(LoginThrottle, OnePausedClientLeavesTheOthersAlone)
{
    failTimes(10);
    ASSERT_TRUE(paused());
    // Another client's record: the same record under another client's key.
    const fs::path record = site().dir() / "login_throttle.php";
    ASSERT_TRUE(fs::exists(record));
    const std::string text = site().read("login_throttle.php");
    EXPECT_EQ(text.find("127.0.0.1"), std::string::npos) << "addresses are kept only as hashes";
    site().write("login_throttle.php",
        std::regex_replace(text, std::regex("\n[0-9a-f]{64}"), "\n" + std::string(64, '0')));
    EXPECT_FALSE(paused());
    HttpClient visitor;
    EXPECT_EQ(visitor.get(U() + "login_throttle.php").status, 403);
}

// IPv4 clients seen through IPv6 count by their IPv4 address, not all as one /64.
TEST_F(LoginThrottle, ClientsAreKeyedByAddressIpv4SeenThroughIpv6ByItsOwn)
{
    const std::vector<std::vector<std::string>> same = {
        { "192.0.2.1", "::ffff:192.0.2.1", "::FFFF:c000:201", "64:ff9b::192.0.2.1", "64:ff9b::c000:201" },
        { "192.0.2.2", "::ffff:192.0.2.2", "64:ff9b::192.0.2.2" },
        { "2001:db8:1:2::1", "2001:db8:1:2:ffff::9" },
        { "2001:db8:1:3::1" },
        { "::ffff:0:192.0.2.1" },
        { "64:ff9b:1::192.0.2.1" },
    };
    std::string code = "require __DIR__ . '/config.php';\n";
    for (const auto& group : same)
        for (const std::string& address : group)
            code += "$_SERVER['REMOTE_ADDR'] = '" + address + "'; echo lt_client_key(), \"\\n\";\n";
    const std::vector<std::string> keys = splitLines(runPhp(code));
    std::vector<std::string> keyOfGroup;
    std::size_t at = 0;
    for (const auto& group : same) {
        ASSERT_LT(at, keys.size());
        keyOfGroup.push_back(keys[at]);
        for (const std::string& address : group)
            EXPECT_EQ(keys[at++], keyOfGroup.back()) << address << " counts apart from " << group.front();
    }
    EXPECT_EQ(std::set<std::string>(keyOfGroup.begin(), keyOfGroup.end()).size(), same.size())
        << "the groups count apart";
}

// Failures from ever new addresses must not push out the record of a paused client.
TEST_F(LoginThrottle, ManyNewerRecordsLeaveAPausedClientPaused)
{
    failTimes(10);
    ASSERT_TRUE(paused());
    // The paused client's record, made older than 10,000 newer failures of others.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::string text = site().read("login_throttle.php");
    std::smatch own;
    ASSERT_TRUE(std::regex_search(text, own, std::regex("\n([0-9a-f]{64})\t0\t([0-9]+)\t([0-9]+)\t1\n")));
    std::string records = "<?php exit; ?>\n" + own[1].str() + "\t0\t" + std::to_string(now - 100) + "\t"
        + own[3].str() + "\t1\n";
    char key[65];
    for (int n = 0; n < 10000; ++n) {
        std::snprintf(key, sizeof key, "%064x", n + 1);
        records += std::string(key) + "\t1\t" + std::to_string(now - 10) + "\t0\t0\n";
    }
    site().write("login_throttle.php", records);
    HttpClient other;
    // One more failure of another client: the file is written back with its 10,001 clients.
    site().write("probe_fail.php",
        "<?php\nrequire __DIR__ . '/config.php';\n$_SERVER['REMOTE_ADDR'] = '198.51.100.7';\n"
        "echo lt_login_attempt(function () { return false; });\n");
    EXPECT_EQ(other.get(U() + "probe_fail.php").body, "failed");
    fs::remove(site().dir() / "probe_fail.php");
    EXPECT_NE(site().read("login_throttle.php").find(own[1].str()), std::string::npos);
    EXPECT_TRUE(paused()) << "the pause holds";
}

// Guessers spread over many addresses meet the site's ceiling of failures per hour: then
// every login waits, the right password too.
TEST_F(LoginThrottle, TheSitesCeilingOfFailuresPausesEveryLogin)
{
    std::string config = site().read("config.php");
    for (const auto& [from, to] :
        std::vector<std::pair<std::string, std::string>> { { "$pnLoginTries = 10;", "$pnLoginTries = 100;" },
            { "$pnLoginSiteTries = 1000;", "$pnLoginSiteTries = 6;" } }) {
        ASSERT_NE(config.find(from), std::string::npos) << from;
        config.replace(config.find(from), from.size(), to);
    }
    site().write("config.php", config);
    failTimes(5);
    EXPECT_FALSE(paused()) << "the right password counts for nothing";
    failTimes(1);
    EXPECT_TRUE(paused());
}

// ---------------------------------------------------------------- requests of other sites

TEST_F(Scripts, StateChangingRequestsOfOtherSitesAreRefused)
{
    const std::string list = "http://example.com/\tabc\t\t2020/01/01 00:00:00\t0\t\n";
    const std::string port = std::to_string(env().webPort);
    const std::vector<std::vector<std::string>> foreign = {
        { "Sec-Fetch-Site: cross-site" },
        { "Sec-Fetch-Site: same-site" },
        { "Sec-Fetch-Site: cross-site", "Referer: " + U() + "shorten.php" },
        { "Origin: http://evil.example" },
        { "Origin: null" },
        { "Origin: http://127.0.0.1:" + std::to_string(env().webPort + 1) },
        { "Referer: http://evil.example/page?to=" + U() },
        { "Referer: http://127.0.0.1.evil.example:" + port + "/" },
        { "Referer: about:blank" },
        // A Unicode host name in the Referer, another than the one the Host header names.
        { "Host: xn--zckzah.test:" + port,
            "Referer: http://\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88"
            "2.test:"
                + port + "/" },
        { "Host: xn--zckzah.test:" + port, "Referer: http://\xE3\x83\x86\xFF.test:" + port + "/" },
    };
    const std::vector<std::vector<std::string>> own = {
        {},
        { "Referer: " + U() + "shorten.php" },
        { "Referer: HTTP://127.0.0.1:" + port + "/elsewhere/" },
        { "Sec-Fetch-Site: same-origin", "Origin: http://127.0.0.1:" + port },
        { "Sec-Fetch-Site: none" },
        // The host in Unicode, as older versions of the program send it, or in ASCII form.
        { "Host: xn--zckzah.test:" + port,
            "Referer: http://\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.test:" + port + "/x/" },
        { "Host: xn--zckzah.test:" + port, "Referer: http://XN--ZCKZAH.test:" + port + "/x/" },
    };
    struct Request
    {
        const char* name;
        std::function<Response(HttpClient&)> send;
        std::function<bool()> acted; // none: the answer shows it
    };
    const std::vector<Request> requests = {
        { "password post",
            [this](HttpClient& c) {
                return c.post(U() + "login.php", { { "password", kPassword } });
            },
            nullptr },
        { "shortening post",
            [this](HttpClient& c) {
                return c.post(U() + "shorten.php", { { "orgurl", "http://example.com/new" } });
            },
            [this, list]() {
                return dataList() != list;
            } },
        { "upload",
            [this](HttpClient& c) {
                return c.postMultipart(U() + "sync.php", { { "upload_file", "datalist.tmp", "replaced\n" } });
            },
            [this, list]() {
                return dataList() != list;
            } },
        { "backup", [this](HttpClient& c) { return getWithToken(c, "sync.php?mode=bk"); },
            [this]() {
                return site().exists("datalist_bak.php");
            } },
        { "access reset", [this](HttpClient& c) { return getWithToken(c, "logdel.php?string=abc"); },
            [this]() {
                return site().read("log/abc/log.php").empty();
            } },
    };
    for (const Request& request : requests) {
        for (const bool fromOwnPage : { false, true }) {
            for (const auto& headers : fromOwnPage ? own : foreign) {
                std::string shown = request.name;
                for (const auto& h : headers)
                    shown += " | " + h;
                SCOPED_TRACE(shown);
                fs::remove(site().dir() / "datalist_bak.php");
                site().write("datalist.php", list);
                site().write("log/abc/log.php", "visit\n");
                // The password post comes from a visitor; the others need the login, made under
                // the host name the request names (the cookie belongs to that name).
                auto client = std::make_unique<HttpClient>();
                std::vector<std::string> host;
                std::copy_if(headers.begin(), headers.end(), std::back_inserter(host),
                    [](const std::string& h) { return h.rfind("Host: ", 0) == 0; });
                client->setExtraHeaders(host);
                if (request.acted) {
                    ASSERT_TRUE(login(*client, U(), kPassword));
                }
                client->setExtraHeaders(headers);
                const Response r = request.send(*client);
                if (fromOwnPage) {
                    EXPECT_NE(r.status, 403) << r.body;
                    if (request.acted) {
                        EXPECT_TRUE(request.acted());
                    } else {
                        EXPECT_EQ(r.status, 302);
                    }
                } else {
                    EXPECT_EQ(r.status, 403);
                    EXPECT_EQ(r.body, "<h1>Forbidden</h1>");
                    if (request.acted) {
                        EXPECT_FALSE(request.acted());
                    }
                }
            }
        }
    }
    // Reading stays open: downloads and the redirect are no change.
    auto client = loggedIn();
    client->setExtraHeaders({ "Sec-Fetch-Site: cross-site" });
    EXPECT_EQ(client->get(U() + "sync.php?mode=dl").status, 200);
    EXPECT_EQ(client->get(U() + "abc").status, 302);
}

// An older browser may send a link of another site without any header that tells it from the
// program's request: a GET that changes something needs the token of the login as well.
TEST_F(Scripts, GetsThatChangeSomethingNeedTheTokenOfTheLogin)
{
    const std::string list = "http://example.com/\tabc\t\t2020/01/01 00:00:00\t0\t\n";
    auto other = loggedIn();
    const std::string othersToken = sessionToken(*other, U());
    ASSERT_EQ(othersToken.size(), 32u);
    struct Request
    {
        const char* name;
        std::string path;
        std::function<bool()> acted;
        std::string done;
    };
    const std::vector<Request> requests = {
        { "backup", "sync.php?mode=bk", [this]() { return site().exists("datalist_bak.php"); }, ">OK<" },
        { "access reset", "logdel.php?string=abc",
            [this]() { return site().read("log/abc/log.php").empty(); }, ">OK<" },
    };
    for (const Request& request : requests) {
        auto client = loggedIn();
        const std::string token = sessionToken(*client, U());
        ASSERT_NE(token, othersToken);
        for (const std::string& given : std::vector<std::string> { "", "&token=", "&token=" + othersToken,
                 "&token=" + token.substr(0, 31), "&token[]=" + token, "&token=" + token + "0" }) {
            SCOPED_TRACE(std::string(request.name) + given);
            fs::remove(site().dir() / "datalist_bak.php");
            site().write("datalist.php", list);
            site().write("log/abc/log.php", "visit\n");
            const Response r = client->get(U() + request.path + given);
            EXPECT_EQ(r.status, 403);
            EXPECT_EQ(r.body, "<h1>Forbidden</h1>");
            EXPECT_FALSE(request.acted());
        }
        const Response r = client->get(U() + request.path + "&token=" + token);
        EXPECT_EQ(r.body, request.done) << request.name;
        EXPECT_TRUE(request.acted()) << request.name;
    }
}

// ---------------------------------------------------------------- private files

TEST_F(Scripts, PrivateFilesAreForbiddenUnderEverySpelling)
{
    const std::string secret
        = "http://example.com/secret\tsecretstring\tprivate memo\t2020/01/01 00:00:00\t0\t\n";
    // On a host that finds files regardless of case, any spelling reaches the real file; here
    // the other spellings exist as files of their own to stand for that.
    for (const std::string name :
        { "datalist.php", "DATALIST.PHP", "DataList.Php", "datalist_bak.php", "DATALIST_BAK.PHP",
            "datalist.tmp", "Datalist.TMP", "datalist.Ab12Cd", "login_throttle.php", "LOGIN_THROTTLE.PHP",
            "log/secretstring/log.php", "LOG/secretstring/log.php", "Log/secretstring/LOG.PHP" })
        site().write(name, secret);
    HttpClient visitor;
    for (const std::string path : { "datalist.php", "DATALIST.PHP", "DataList.Php", "datalist_bak.php",
             "DATALIST_BAK.PHP", "datalist.tmp", "Datalist.TMP", "datalist.Ab12Cd", "login_throttle.php",
             "LOGIN_THROTTLE.PHP", "log/secretstring/log.php", "LOG/secretstring/log.php",
             "Log/secretstring/LOG.PHP", "log", "LOG", "log/", "Log/secretstring/", "%64atalist.php",
             "%44ATALIST.PHP", "datalist.php.", "datalist.php/extra", "datalist.php?x=1", "./datalist.php",
             "/datalist.php", "login_throttle.php/x", "%6cog/secretstring/log.php" }) {
        const Response r = visitor.get(U() + path);
        EXPECT_EQ(r.status, 403) << path;
        EXPECT_EQ(r.body.find("secret"), std::string::npos) << path << "\n" << r.body;
    }
}

// ---------------------------------------------------------------- pictures

// What the picture upload puts under "images" is sent as it is or not at all: a script that
// arrived there as a "picture" never runs.
TEST_F(Scripts, UnderImagesOnlyPicturesAreServedAndNothingRuns)
{
    const std::string code = "<?php echo 'RAN' . 'X';\n";
    const std::vector<std::string> refused = { "images/banner.php", "images/Banner.PHP", "images/x.phtml",
        "images/x.phar", "images/x.php.png", "images/x.png.php", "images/sub/x.php", "images/.hidden.png",
        "images/notes.txt", "images/x.svg" };
    const std::vector<std::string> served
        = { "images/pic.png", "images/PIC.JPG", "images/p.jpeg", "images/sub/a.gif", "images/b.webp" };
    for (const auto* names : { &refused, &served })
        for (const std::string& name : *names)
            site().write(name, code);
    HttpClient visitor;
    for (const std::string& name : refused) {
        const Response r = visitor.get(U() + name);
        EXPECT_EQ(r.status, 403) << name;
        EXPECT_EQ(r.body.find("RANX"), std::string::npos) << name << " ran";
    }
    for (const std::string& name : served) {
        const Response r = visitor.get(U() + name);
        EXPECT_EQ(r.status, 200) << name;
        EXPECT_EQ(r.body, code) << name << ": sent as it is";
    }
    EXPECT_EQ(visitor.get(U() + "images/").status, 403);
}

} // namespace
