// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// How long the breakdown of visitors takes for an access log of 100,000 lines: the dialog
// "参照元・ブラウザ" taking a fetched log (reading every line, counting today, filling the
// lists), a change of period, and the hourly graph's day on the same text for reference; how long
// the overview of a list of 1,000 links with 1,000 lines each takes to open; and, on the local
// test host, the bytes a repeated count of those logs transfers against the first.
// Prints the median of several runs of each and one GOAL line per goal; exits non-zero when a
// goal is missed or when what was timed counted other visits than the log holds.

#include "analysis/rules/hourly_graph.h"
#include "analysis/visitors/rules/list_overview.h"
#include "analysis/visitors/rules/visit_log.h"
#include "analysis/visitors/rules/visitor_breakdown.h"
#include "analysis/visitors/visitors_dialog.h"
#include "bench/bench_goal.h"
#include "datalist/log_fetch.h"
#include "datalist/rules/access_count_rules.h"
#include "datalist/rules/log_cache.h"
#include "server/client/script_client.h"
#include "tests/server/script_host.h"
#include "platform/recording_prompts.h"
#include "tests/support/settable_clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int kLines = 100000;
constexpr int kRuns = 7;
const QDate kToday(2026, 3, 7);

const char* const kAgents[] = {
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
    "Safari/537.36",
    "Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
    "Version/17.1 Mobile/15E148 Safari/604.1",
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.6099.144 "
    "Mobile Safari/537.36",
    "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0",
    "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
    "Mozilla/5.0 (iPad; CPU OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.1 "
    "Mobile/15E148 Safari/604.1",
};

// A log as a busy link collects it over 60 days: a few hundred referring pages on some dozens of
// sites, a few hundred agent versions, one line in a thousand damaged. With `distinct` every
// line has a referrer and an agent of its own, the worst case for the per-text caches.
struct Log
{
    QString text;
    qint64 visits = 0; // the lines that are visits
    qint64 damaged = 0;
    qint64 today = 0; // the visits of kToday
};

Log makeLog(bool distinct)
{
    Log made;
    std::mt19937 random(7);
    QStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        if (i % 1000 == 999) {
            lines << QStringLiteral("2026/03/07 10:00:00\t/s/abc\thttps://cut.example/");
            ++made.damaged;
            continue;
        }
        const QDate day = kToday.addDays(-static_cast<int>(random() % 60));
        ++made.visits;
        made.today += day == kToday;
        const auto page = distinct ? static_cast<unsigned>(i) : random() % 400;
        const QString referrer = page % 5 == 0
            ? QString()
            : QStringLiteral("https://site%1.example.com/entry/%2?from=a&amp;b=c").arg(page % 40).arg(page);
        QString agent = QString::fromLatin1(kAgents[random() % std::size(kAgents)]);
        agent += QStringLiteral(" v%1").arg(distinct ? i : static_cast<int>(random() % 300));
        lines << day.toString(QStringLiteral("yyyy/MM/dd"))
                + QStringLiteral(" %1:%2:00\t/s/abc\t")
                      .arg(random() % 24, 2, 10, QLatin1Char('0'))
                      .arg(random() % 60, 2, 10, QLatin1Char('0'))
                + referrer + u'\t' + agent + QStringLiteral("\t192.0.2.%1").arg(random() % 250);
    }
    made.text = analysis::storedLogText(lines.join(u'\n'));
    return made;
}

qint64 sum(const std::vector<visitors::NameCount>& counts)
{
    return std::accumulate(counts.begin(), counts.end(), qint64 { 0 },
        [](qint64 total, const auto& c) { return total + c.visits; });
}

// The dialog shows the visits of today, each in one group of every list.
void checkShown(BenchGoals& goals, const VisitorsDialog& dialog, const Log& log, const char* what)
{
    const visitors::Breakdown& shown = dialog.shown();
    goals.check(shown.total == log.today,
        std::string(what) + ": " + std::to_string(shown.total) + " visits today, not "
            + std::to_string(log.today));
    goals.check(sum(shown.sites) == shown.total && sum(shown.browsers) == shown.total
            && sum(shown.devices) == shown.total,
        std::string(what) + ": the lists do not add up to the total");
}

constexpr int kLinks = 1000;
constexpr int kLinkLines = 1000;

// The log of one link of a busy list: a visit a few minutes apart, a handful of browsers and a
// crawler, from a few hundred addresses.
std::string linkLog(int link)
{
    std::mt19937 random(static_cast<unsigned>(link));
    std::string log;
    for (int i = 0; i < kLinkLines; ++i) {
        const QDate day = kToday.addDays(-static_cast<int>(random() % 60));
        log += day.toString(QStringLiteral("yyyy/MM/dd")).toStdString() + " 10:00:00\t/l" + std::to_string(link)
            + "\thttps://site" + std::to_string(random() % 40) + ".example.com/\t" + kAgents[random() % std::size(kAgents)]
            + "\t192.0.2." + std::to_string(random() % 250) + "\n";
    }
    return log;
}

double medianMs(const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The same logs on the local test host, fetched twice through the logs cache: the second fetch of
// unchanged logs against the first, in bytes received.
void repeatedCount(BenchGoals& goals, const std::vector<std::string>& logs)
{
    const std::optional<SandboxEnv> env = loadSandboxEnv();
    if (!env) {
        std::printf("the local test host is not running (LINTRAVO_SANDBOX): no transfer goal\n");
        goals.check(false, "the repeated count was not measured");
        return;
    }
    script_test::Site site(*env, uniqueSiteName("bench-", "visitors"));
    const std::string password = "bench pass";
    site.install(password);
    std::vector<std::string> strings;
    for (std::size_t link = 0; link < logs.size(); ++link) {
        strings.push_back("l" + std::to_string(link));
        site.write("log/" + strings.back() + "/log.php", logs[link]);
    }
    const QString scriptUrl = QString::fromStdString(site.url());
    ScriptClient client;
    if (!client.check_proc(scriptUrl) || !client.script_login(scriptUrl, QString::fromStdString(password))) {
        goals.check(false, "cannot log in on the test host");
        return;
    }
    QTemporaryDir folder;
    datalist::LogCache cache(scriptUrl, folder.path());
    qint64 lines = 0;
    const auto take = [&lines](const std::string&, std::string_view log) { lines += datalist::countLogLines(log); };
    const datalist::LogFetchResult first = datalist::fetchLogs(client, site.url(), strings, cache, take);
    const qint64 firstLines = lines;
    lines = 0;
    const datalist::LogFetchResult second = datalist::fetchLogs(client, site.url(), strings, cache, take);
    const qint64 expected = static_cast<qint64>(logs.size()) * kLinkLines;
    goals.check(first.complete && second.complete && firstLines == expected && lines == expected,
        "the counts of the logs are " + std::to_string(firstLines) + " and " + std::to_string(lines) + ", not "
            + std::to_string(expected));
    std::printf("repeated count of %zu logs: first %lld bytes in %d requests, second %lld bytes in %d requests\n",
        logs.size(), static_cast<long long>(first.bytesReceived), first.requests,
        static_cast<long long>(second.bytesReceived), second.requests);
    goals.atMost("visitors_repeated_count_bytes_percent",
        100.0 * static_cast<double>(second.bytesReceived) / static_cast<double>(std::max<qint64>(1, first.bytesReceived)),
        5, 2);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prompts::RecordingPrompts prompts;
    const test_support::SettableClock clock(kToday);
    VisitorsDialog dialog(prompts, clock);

    const Log made = makeLog(false);
    const Log distinct = makeLog(true);
    const QString& log = made.text;
    std::printf(
        "access log: %d lines, %.1f MB as stored\n", kLines, static_cast<double>(log.toUtf8().size()) / 1e6);

    BenchGoals goals;
    qint64 graphTotal = 0;
    const double graph = medianMs([&] { graphTotal = analysis::dayGraph(log, kToday).total(); });
    // The graph counts every line of the day, the damaged ones (dated today) too.
    goals.check(graphTotal == made.today + made.damaged,
        "the hourly graph counts " + std::to_string(graphTotal) + " lines of today, not "
            + std::to_string(made.today + made.damaged));
    visitors::VisitLog readLog;
    const double read = medianMs([&] { readLog = visitors::readVisitLog(log); });
    goals.check(static_cast<qint64>(readLog.visits.size()) == made.visits && readLog.damaged == made.damaged,
        "reading the log found " + std::to_string(readLog.visits.size()) + " visits and "
            + std::to_string(readLog.damaged) + " damaged lines, not " + std::to_string(made.visits) + " and "
            + std::to_string(made.damaged));
    const double open
        = medianMs([&] { dialog.showLog(QStringLiteral("http://example.com/s/abc"), QString(), log); });
    checkShown(goals, dialog, made, "opening");
    auto* all = dialog.findChild<QRadioButton*>(QStringLiteral("rdoVisitAll"));
    auto* day = dialog.findChild<QRadioButton*>(QStringLiteral("rdoVisitDay"));
    qint64 allTotal = 0;
    const double change = medianMs([&] {
        all->setChecked(true);
        allTotal = dialog.shown().total;
        day->setChecked(true);
    }) / 2;
    goals.check(allTotal == made.visits,
        "the whole period shows " + std::to_string(allTotal) + " visits, not " + std::to_string(made.visits));
    checkShown(goals, dialog, made, "a change of period");
    const double openDistinct = medianMs(
        [&] { dialog.showLog(QStringLiteral("http://example.com/s/abc"), QString(), distinct.text); });
    checkShown(goals, dialog, distinct, "opening, every referrer and agent distinct");
    std::printf("visits today %lld (hourly graph %lld), damaged lines %lld\n",
        static_cast<long long>(made.today), static_cast<long long>(graphTotal),
        static_cast<long long>(readLog.damaged));

    // The overview of a whole list, from logs at hand.
    std::vector<std::string> linkLogs;
    for (int link = 0; link < kLinks; ++link)
        linkLogs.push_back(linkLog(link));
    visitors::ListOverview overview;
    const double overviewMs = medianMs([&] {
        std::vector<visitors::LinkVisits> links;
        for (int link = 0; link < kLinks; ++link)
            links.push_back(visitors::linkVisits(
                QStringLiteral("http://example.com/l%1").arg(link), linkLogs[static_cast<std::size_t>(link)], {}));
        dialog.setListVisits(std::move(links));
        dialog.showLog(QStringLiteral("http://example.com/s/abc"), QString(), QString());
        overview = dialog.overview();
    });
    qint64 overviewLast30 = 0;
    for (const visitors::DayCount& day : overview.days)
        overviewLast30 += day.humans;
    goals.check(overview.days.size() == 30 && overviewLast30 > 0 && !overview.top.empty(),
        "the overview shows no visits of people");

    std::printf("%-58s %9s\n", "median of 7 runs", "ms");
    std::printf("%-58s %9.1f\n", "reference: hourly graph, one day of the log", graph);
    std::printf("%-58s %9.1f\n", "breakdown: reading every line of the log", read);
    std::printf("%-58s %9.1f\n", "breakdown: dialog opening (read, count today, lists)", open);
    std::printf("%-58s %9.1f\n", "breakdown: a change of period", change);
    std::printf("%-58s %9.1f\n", "breakdown: opening, every referrer and agent distinct", openDistinct);
    std::printf("%-58s %9.1f\n", "overview: 1,000 links x 1,000 lines", overviewMs);
    std::printf("ratio opening / hourly graph: %.2f\n", open / graph);
    goals.atMost("visitors_open_100k_ms", open, 200);
    goals.atMost("visitors_open_100k_distinct_ms", openDistinct, 500);
    goals.atMost("visitors_period_change_100k_ms", change, 50);
    goals.atMost("visitors_overview_1000x1000_ms", overviewMs, 1000);
    repeatedCount(goals, linkLogs);
    return goals.exitCode();
}
