// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The fixture of the script tests: a script folder of the test's own on the local test host,
// installed with a known password, checked afterwards for anything PHP complained about.

#include "tests/server/script_host.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace script_test {

inline const std::string kPassword = "s3cret pass";
inline const std::regex kTimestamp(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})");

inline std::string join(const std::vector<std::string>& items)
{
    std::string out;
    for (const auto& item : items)
        out += item + "\n";
    return out;
}

class Scripts : public testing::Test
{
protected:
    void SetUp() override
    {
        m_env = loadSandboxEnv();
        ASSERT_TRUE(m_env.has_value()) << "the local test host is not running (LINTRAVO_SANDBOX)";
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_site = std::make_unique<Site>(*m_env, std::string(info->test_suite_name()) + "-" + info->name());
        m_site->install(kPassword);
    }

    void TearDown() override
    {
        if (m_site) {
            const auto problems = m_site->phpProblems();
            EXPECT_TRUE(problems.empty()) << "PHP wrote to the error log:\n" << join(problems);
        }
    }

    std::string U() const { return m_site->url(); }
    Site& site() { return *m_site; }
    const SandboxEnv& env() const { return *m_env; }

    // A client logged in with the configured password.
    std::unique_ptr<HttpClient> loggedIn()
    {
        auto client = std::make_unique<HttpClient>();
        EXPECT_TRUE(login(*client, U(), kPassword));
        return client;
    }

    // A GET that changes something, with the token of the client's login.
    Response getWithToken(HttpClient& client, const std::string& path)
    {
        return client.get(U() + path + "&token=" + sessionToken(client, U()));
    }

    Response shorten(HttpClient& client, const std::string& url, const std::string& tiny = {},
        const std::string& category = {}, const std::string& memo = {})
    {
        return client.post(U() + "shorten.php",
            { { "orgurl", url }, { "tinystring", tiny }, { "cate", category }, { "memo", memo } });
    }

    // The short URL as the client cuts it from the page: from "<p>http" to the next "<".
    static std::string shortUrlOf(const Response& page)
    {
        const auto start = page.body.find("<p>http");
        if (start == std::string::npos)
            return {};
        const auto end = page.body.find('<', start + 3);
        return page.body.substr(start + 3, end - start - 3);
    }

    // What a PHP script of the test prints when the web server runs it beside the scripts
    // (it may require "config.php"). The script is removed again.
    std::string runPhp(const std::string& code)
    {
        site().write("probe.php", "<?php\n" + code);
        HttpClient helper;
        const Response r = helper.get(U() + "probe.php");
        std::error_code ignored;
        std::filesystem::remove(site().dir() / "probe.php", ignored);
        EXPECT_EQ(r.status, 200) << r.body;
        return r.body;
    }

    std::string dataList()
    {
        return site().exists("datalist.php") ? site().read("datalist.php") : std::string();
    }

    std::optional<SandboxEnv> m_env;
    std::unique_ptr<Site> m_site;
};

} // namespace script_test
