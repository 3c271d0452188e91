// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The client's access counts against the real scripts when a counts request fails: only the
// strings of that request are asked for one log at a time, each log no bigger than the setting.

#include "datalist/access_count_fetch.h"
#include "server/client/script_client.h"
#include "tests/server/script_host.h"

#include <QCoreApplication>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace script_test;

namespace {

const std::string kPassword = "fallback pass";

// The number of Apache's access log lines that hold the text.
long requestsWith(const std::vector<std::string>& lines, const std::string& text)
{
    return std::count_if(lines.begin(), lines.end(),
        [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(AccessCountFallback, OnlyTheFailedRequestsStringsAreCountedOneLogAtATime)
{
    const auto env = loadSandboxEnv();
    ASSERT_TRUE(env.has_value()) << "the local test host is not running (LINTRAVO_SANDBOX)";
    Site site(*env, uniqueSiteName("fallback-", "counts"));
    site.install(kPassword);
    // A counts request that asks for "huge" fails, as it did where a log outgrew PHP's memory.
    std::string config = site.read("config.php");
    const std::string start = "function lt_count_log($short)\n{\n";
    ASSERT_NE(config.find(start), std::string::npos);
    config.insert(config.find(start) + start.size(),
        "    if ($short === 'huge') {\n        header('HTTP/1.1 500 Internal Server Error');\n        "
        "exit;\n    }\n");
    site.write("config.php", config);
    site.write("log/huge/log.php", std::string(3 * 1024 * 1024, 'v') + "\n");
    site.write("log/one/log.php", "a\n");
    site.write("log/two/log.php", "a\nb\n");
    site.write("log/three/log.php", "a\nb\nc\n");

    ScriptClient client;
    ASSERT_TRUE(client.script_login(QString::fromStdString(site.url()), QString::fromStdString(kPassword)));
    datalist::CountFetchSettings settings;
    settings.perRequest = 2;
    settings.logMaxBytes = 1024 * 1024;
    const std::vector<int> counts
        = datalist::fetchAccessCounts(client, site.url(), { "huge", "one", "two", "three" }, settings);
    EXPECT_EQ(counts, (std::vector<int> { 0, 1, 2, 3 })) << "a log above the limit counts 0";

    const auto lines = site.webAccessLog();
    EXPECT_EQ(requestsWith(lines, "logget.php?mode=count&strings=huge,one "), 1);
    EXPECT_EQ(requestsWith(lines, "logget.php?string=huge "), 1);
    EXPECT_EQ(requestsWith(lines, "logget.php?string=one "), 1);
    EXPECT_EQ(requestsWith(lines, "logget.php?mode=count&strings=two,three "), 1);
    EXPECT_EQ(requestsWith(lines, "logget.php?string=two "), 0) << "their counts request answered";
    EXPECT_EQ(requestsWith(lines, "logget.php?string=three "), 0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
