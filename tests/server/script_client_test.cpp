// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The script client against the real scripts on the local test host, installed the way the
// installer does it: the installable bytes of every template, put by FTP in ASCII mode.

#include "platform/ftp.h"
#include "server/client/script_client.h"
#include "server/templates/server_templates.h"
#include "tests/sandbox/sandbox_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sends this process's plain HTTP requests through the test host as if it were a proxy, so
// that any host name reaches it; Apache answers them as requests for its own folders.
class AnyHostReachesTheTestHost
{
public:
    explicit AnyHostReachesTheTestHost(int port)
    {
        for (const char* name : { "no_proxy", "NO_PROXY" }) {
            if (const char* value = std::getenv(name))
                m_saved.emplace_back(name, value);
            unsetenv(name);
        }
        setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
    }
    ~AnyHostReachesTheTestHost()
    {
        unsetenv("http_proxy");
        for (const auto& [name, value] : m_saved)
            setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

net::HttpSettings quick()
{
    net::HttpSettings settings = ScriptClient::scriptSettings();
    settings.readTimeout = std::chrono::seconds(5);
    return settings;
}

} // namespace

class ScriptClientOnHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto loaded = loadSandboxEnv();
        ASSERT_TRUE(loaded) << "the local test host is not running (LINTRAVO_SANDBOX)";
        env = *loaded;
        site = uniqueSiteName("client-", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(fs::path(env.webRoot) / site, ignored);
    }

    // The script folder's URL, with its closing "/".
    QString scriptUrl() const { return QString::fromStdString(env.baseUrl + site + "/"); }

    void install(const QString& password)
    {
        net::FtpClient ftp;
        ASSERT_TRUE(ftp.connect("127.0.0.1", env.ftpPort, env.ftpUser, env.ftpPassword).ok());
        ASSERT_TRUE(ftp.changeDir("/public_html/").ok());
        ftp.makeDir(site);
        ASSERT_TRUE(ftp.changeDir(site).ok());
        ftp.setType(net::FtpType::Ascii);
        for (const QString& name : server_templates::installOrder()) {
            const QByteArray bytes = server_templates::installableFile(name, password);
            ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
            ASSERT_TRUE(ftp.put(name.toStdString(), std::string_view(bytes.constData(), bytes.size())).ok())
                << name.toStdString();
        }
        ftp.disconnect();
    }

    bool showsShortenForm(ScriptClient& client)
    {
        const net::HttpResult page = client.get(scriptUrl().toStdString() + "shorten.php");
        return page.ok() && page.body.find("action=\"shorten.php\"") != std::string::npos;
    }

    // "METHOD /path STATUS" of every request to this test's folder in Apache's access log,
    // waiting briefly for the last lines: Apache writes a line after its answer has gone out.
    std::vector<std::string> accessesOfSite(size_t atLeast)
    {
        const fs::path log = fs::path(env.errorLog).parent_path() / "access.log";
        std::vector<std::string> found;
        for (int attempt = 0; attempt < 40; ++attempt) {
            found.clear();
            std::ifstream in(log);
            std::string line;
            while (std::getline(in, line)) {
                // host - - [time] "GET /path HTTP/1.1" status size ...
                const size_t open = line.find('"');
                const size_t close = line.find('"', open + 1);
                if (open == std::string::npos || close == std::string::npos)
                    continue;
                const std::string request = line.substr(open + 1, close - open - 1);
                if (request.find(" /" + site + "/") == std::string::npos)
                    continue;
                const std::string status = line.substr(close + 2, 3);
                found.push_back(request.substr(0, request.rfind(' ')) + " " + status);
            }
            if (found.size() >= atLeast)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return found;
    }

    SandboxEnv env;
    std::string site;
    ScriptClient client { quick() };
};

// The operation check, both ways.
TEST_F(ScriptClientOnHost, CheckPassesOnInstalledScripts)
{
    install("1234");
    EXPECT_TRUE(client.check_proc(scriptUrl()));
    // As a registration types it: with "index.php" and surrounding blanks.
    EXPECT_TRUE(client.check_proc("  " + scriptUrl() + "index.php "));
}

TEST_F(ScriptClientOnHost, CheckFailsWherePagesSayRunningWithoutTheMarker)
{
    const fs::path folder = fs::path(env.webRoot) / site;
    fs::create_directories(folder);
    std::ofstream(folder / "index.php") << "<?php echo 'scripts running';";
    EXPECT_FALSE(client.check_proc(scriptUrl()));
    // Nothing installed at all: 404.
    EXPECT_FALSE(client.check_proc(QString::fromStdString(env.baseUrl + site + "-none/")));
}

TEST_F(ScriptClientOnHost, HttpsScriptUrlFails)
{
    install("1234");
    const QString https
        = QString::fromStdString("https://127.0.0.1:" + std::to_string(env.webPort) + "/" + site + "/");
    EXPECT_FALSE(client.check_proc(https));
    EXPECT_FALSE(client.script_login(https, "1234"));
}

// The login sequence.
TEST_F(ScriptClientOnHost, LoginSucceedsAndTheOperationsRequestFollowsOnTheSameConversation)
{
    install("5678");
    ASSERT_TRUE(client.check_proc(scriptUrl()));
    ASSERT_TRUE(client.script_login(scriptUrl(), "5678"));

    client.http().setReferer(scriptUrl().toStdString() + "shorten.php");
    const net::HttpResult made = client.post(scriptUrl().toStdString() + "shorten.php",
        "orgurl=http%3A%2F%2Fexample.com%2F&tinystring=abc&cate=&memo=",
        "application/x-www-form-urlencoded; charset=utf-8");
    ASSERT_TRUE(made.ok()) << made.error;
    EXPECT_NE(made.body.find("<p>http://127.0.0.1:" + std::to_string(env.webPort) + "/" + site + "/abc"),
        std::string::npos)
        << made.body;

    // A fresh conversation has no cookie and is logged out.
    ASSERT_FALSE(client.http().cookies().empty());
    client.reset_client();
    EXPECT_TRUE(client.http().cookies().empty());
    EXPECT_FALSE(showsShortenForm(client));
}

// A server with a Unicode host name: the Host header goes out in its ASCII form, and so must
// the Referer of the login and of the operations' posts, or the scripts take them for
// another site's.
TEST_F(ScriptClientOnHost, LoginAndShorteningWorkOnAUnicodeHostName)
{
    install("5678");
    const AnyHostReachesTheTestHost reach(env.webPort);
    const std::string port = std::to_string(env.webPort);
    const std::string base = "http://\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.test:" + port + "/" + site + "/";
    ASSERT_TRUE(client.check_proc(QString::fromStdString(base)));
    ASSERT_TRUE(client.script_login(QString::fromStdString(base), "5678"));
    client.http().setReferer(ScriptClient::withAsciiHost(base + "shorten.php"));
    const net::HttpResult made = client.post(base + "shorten.php",
        "orgurl=http%3A%2F%2Fexample.com%2F&tinystring=idn&cate=&memo=", "application/x-www-form-urlencoded");
    ASSERT_TRUE(made.ok()) << made.status << " " << made.error;
    EXPECT_NE(made.body.find("<p>http://xn--zckzah.test:" + port + "/" + site + "/idn"), std::string::npos)
        << made.body;
}

// The backup and the access reset change something by GET and name the login's token; scripts
// installed by older versions show none and take the request without one.
TEST_F(ScriptClientOnHost, BackupNamesTheTokenOfTheLoginWhereTheScriptsShowOne)
{
    install("5678");
    const fs::path folder = fs::path(env.webRoot) / site;
    std::ofstream(folder / "datalist.php") << "http://example.com/\tabc\t\t2020/01/01 00:00:00\t0\t\n";
    const std::string backup = scriptUrl().toStdString() + "sync.php?mode=bk";
    ASSERT_TRUE(client.script_login(scriptUrl(), "5678"));
    EXPECT_EQ(client.get(backup).status, 403) << "not without the token";
    EXPECT_NE(client.withToken(backup), backup);
    EXPECT_EQ(client.get(client.withToken(backup)).body, ">OK<");
    client.reset_client();
    EXPECT_EQ(client.withToken(backup), backup) << "a fresh conversation has no login and no token";

    // Older scripts: no token on the shortening page, none asked for.
    for (const auto& [name, from, to] : std::vector<std::tuple<std::string, std::string, std::string>> {
             { "shorten.php", "name=\\\"token\\\"", "name=\\\"old\\\"" },
             { "sync.php", "lt_require_token();", "lt_refuse_other_sites();" } }) {
        std::ifstream in(folder / name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_NE(text.find(from), std::string::npos) << name;
        text.replace(text.find(from), from.size(), to);
        std::ofstream(folder / name, std::ios::trunc) << text;
    }
    fs::remove(folder / "datalist_bak.php");
    ASSERT_TRUE(client.script_login(scriptUrl(), "5678"));
    EXPECT_EQ(client.withToken(backup), backup);
    EXPECT_EQ(client.get(client.withToken(backup)).body, ">OK<");
    EXPECT_TRUE(fs::exists(folder / "datalist_bak.php"));
}

TEST(ScriptClientReferer, NamesTheHostInItsAsciiForm)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "http://\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.test:8080/a/login.php",
            "http://xn--zckzah.test:8080/a/login.php" },
        { "http://B\xC3\xBC"
          "cher.example/%E6/\xE6\x97\xA5?q=\xC3\xBC",
            "http://xn--bcher-kva.example/%E6/\xE6\x97\xA5?q=\xC3\xBC" },
        { "http://user@\xC3\xBC.example/", "http://user@xn--tda.example/" },
        { "http://127.0.0.1:80/x/", "http://127.0.0.1:80/x/" },
        { "http://[::1]:8080/x/", "http://[::1]:8080/x/" },
        { "no url", "no url" },
    };
    for (const auto& [url, referer] : cases)
        EXPECT_EQ(ScriptClient::withAsciiHost(url), referer) << url;
}

TEST_F(ScriptClientOnHost, WrongPasswordFailsInStep4)
{
    install("5678");
    EXPECT_FALSE(client.script_login(scriptUrl(), "5679"));
    // The host's own record: the post was answered with the login page, and the sequence
    // went on to the shortening page, which sent the client back to the login page.
    const std::vector<std::string> expected {
        "GET /" + site + "/logout.php 200",
        "GET /" + site + "/login.php 200",
        "POST /" + site + "/login.php 200",
        "GET /" + site + "/shorten.php 302",
        "GET /" + site + "/login.php 200",
    };
    EXPECT_EQ(accessesOfSite(expected.size()), expected);
    EXPECT_FALSE(showsShortenForm(client));

    // The next operation begins with reset_client, and logs in.
    client.reset_client();
    EXPECT_TRUE(client.script_login(scriptUrl(), "5678"));
    EXPECT_TRUE(showsShortenForm(client));
}

TEST_F(ScriptClientOnHost, UrlWithoutClosingSlashFailsTheLogin)
{
    install("5678");
    QString url = scriptUrl();
    url.chop(1);
    EXPECT_FALSE(client.script_login(url, "5678"));
    EXPECT_TRUE(client.http().cookies().empty());
}

TEST_F(ScriptClientOnHost, PasswordWithFormCharactersArrivesUnchanged)
{
    const QString password = QString::fromUtf8("a&b+c%d e\"\\$'<>");
    install(password);
    EXPECT_TRUE(client.script_login(scriptUrl(), password));
    EXPECT_TRUE(showsShortenForm(client));
    // Near misses are told apart: the comparison really sees the characters.
    for (const char* other : { "a&b c%d e\"\\$'<>", "a&b+c%25d e\"\\$'<>", "a%26b+c%d e\"\\$'<>" }) {
        client.reset_client();
        EXPECT_FALSE(client.script_login(scriptUrl(), QString::fromUtf8(other))) << other;
    }
}
