// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Access counts of 1,000 entries with logs of 0 to 50 lines on the local test host: the data page's
// way (counts requests side by side, one log request per row side by side on scripts without them)
// against one log request after another, in the same run, with the same counts. Exits non-zero
// when the goal is missed or a way counted wrong.

#include "bench/bench_goal.h"
#include "datalist/access_count_fetch.h"
#include "datalist/rules/access_count_rules.h"
#include "server/client/script_client.h"
#include "tests/server/script_host.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

namespace {

using Clock = std::chrono::steady_clock;
const std::string kPassword = "bench pass";
constexpr int kEntries = 1000;
constexpr int kRounds = 3;

// The best of a few rounds, in milliseconds, and what the last round counted.
double bestMs(const std::function<std::vector<int>()>& work, std::vector<int>& counts)
{
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        counts = work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char* argv[])
{
    // The counts arrive as queued signals of the application's thread.
    QCoreApplication app(argc, argv);
    const std::optional<SandboxEnv> env = loadSandboxEnv();
    if (!env) {
        std::fprintf(stderr, "the local test host is not running (LINTRAVO_SANDBOX)\n");
        return 1;
    }
    script_test::Site site(*env, uniqueSiteName("bench-", "access-counts"));
    site.install(kPassword);

    std::mt19937 random(1);
    std::vector<std::string> strings;
    std::vector<int> expected;
    std::string dataList;
    for (int i = 0; i < kEntries; ++i) {
        const std::string shortString = "b" + std::to_string(i);
        const int visits = static_cast<int>(random() % 51);
        std::string log;
        for (int v = 0; v < visits; ++v)
            log += "2010/05/09 07:03:00\t/" + shortString
                + "\thttp://ref.example/\tMozilla/5.0 (bench)\t127.0.0.1\n";
        site.write("log/" + shortString + "/log.php", log);
        dataList += "http://example.com/" + std::to_string(i) + "\t" + shortString
            + "\tmemo\t2010/05/09 07:03:00\t0\t\n";
        strings.push_back(shortString);
        expected.push_back(visits);
    }
    site.write("datalist.php", dataList);

    const QString scriptUrl = QString::fromStdString(site.url());
    const std::string base = site.url();
    ScriptClient client;
    if (!client.check_proc(scriptUrl) || !client.script_login(scriptUrl, QString::fromStdString(kPassword))) {
        std::fprintf(stderr, "cannot log in on the test host\n");
        return 1;
    }

    std::vector<int> oneByOne;
    const double referenceMs = bestMs(
        [&] {
            std::vector<int> counts;
            for (const std::string& shortString : strings) {
                const net::HttpResult answer = client.get(base + "logget.php?string=" + shortString);
                counts.push_back(answer.ok() ? datalist::countLogLines(answer.body) : 0);
            }
            return counts;
        },
        oneByOne);

    std::vector<int> program;
    const double programMs
        = bestMs([&] { return datalist::fetchAccessCounts(client, base, strings); }, program);

    // Scripts installed before the counts request: one log request per row, side by side.
    site.write("logget.php",
        "<?php\nrequire __DIR__ . '/config.php';\nlt_require_login_read_only('');\n$short = "
        "lt_get('string');\n"
        "if (!lt_is_short_string($short)) {\n    lt_not_found();\n}\n"
        "lt_download(lt_log_path($short, false), 'log.php');\n");
    std::vector<int> perRow;
    const double perRowMs
        = bestMs([&] { return datalist::fetchAccessCounts(client, base, strings); }, perRow);

    const bool same = oneByOne == expected && program == expected && perRow == expected;
    std::printf("entries: %d, logs of 0 to 50 lines, best of %d rounds\n", kEntries, kRounds);
    std::printf("one request after another:        %9.1f ms\n", referenceMs);
    std::printf("program (counts requests):        %9.1f ms  (%.1fx)\n", programMs, referenceMs / programMs);
    std::printf("program on scripts without them:  %9.1f ms  (%.1fx)\n", perRowMs, referenceMs / perRowMs);
    std::printf("same counts: %s\n", same ? "yes" : "NO");
    BenchGoals goals;
    goals.check(oneByOne == expected, "one request after another counted other visits than the logs hold");
    goals.check(program == expected, "the program counted other visits than the logs hold");
    goals.check(perRow == expected, "the program on scripts without counts requests counted wrong");
    goals.atLeast("access_counts", referenceMs / programMs, 5);
    return goals.exitCode();
}
