// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// How long the breakdown of visitors takes for an access log of 100,000 lines: the dialog
// "参照元・ブラウザ" taking a fetched log (reading every line, counting today, filling the
// lists), a change of period, and the hourly graph's day on the same text for reference.
// Prints the median of several runs of each and one GOAL line per goal.

#include "analysis/rules/hourly_graph.h"
#include "analysis/visitors/rules/visit_log.h"
#include "analysis/visitors/rules/visitor_breakdown.h"
#include "analysis/visitors/visitors_dialog.h"
#include "platform/recording_prompts.h"
#include "tests/support/settable_clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <functional>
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
QString makeLog(bool distinct)
{
    std::mt19937 random(7);
    QStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        if (i % 1000 == 999) {
            lines << QStringLiteral("2026/03/07 10:00:00\t/s/abc\thttps://cut.example/");
            continue;
        }
        const QDate day = kToday.addDays(-static_cast<int>(random() % 60));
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
    return analysis::storedLogText(lines.join(u'\n'));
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

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prompts::RecordingPrompts prompts;
    const test_support::SettableClock clock(kToday);
    VisitorsDialog dialog(prompts, clock);

    const QString log = makeLog(false);
    const QString distinctLog = makeLog(true);
    std::printf(
        "access log: %d lines, %.1f MB as stored\n", kLines, static_cast<double>(log.toUtf8().size()) / 1e6);

    qint64 total = 0;
    const double graph = medianMs([&] { total += analysis::dayGraph(log, kToday).total(); });
    const double read
        = medianMs([&] { total += static_cast<qint64>(visitors::readVisitLog(log).visits.size()); });
    const double open
        = medianMs([&] { dialog.showLog(QStringLiteral("http://example.com/s/abc"), QString(), log); });
    auto* all = dialog.findChild<QRadioButton*>(QStringLiteral("rdoVisitAll"));
    auto* day = dialog.findChild<QRadioButton*>(QStringLiteral("rdoVisitDay"));
    const double change = medianMs([&] {
        all->setChecked(true);
        day->setChecked(true);
    }) / 2;
    const double openDistinct = medianMs(
        [&] { dialog.showLog(QStringLiteral("http://example.com/s/abc"), QString(), distinctLog); });
    std::printf("checksum %lld, damaged lines %lld\n", static_cast<long long>(total),
        static_cast<long long>(visitors::readVisitLog(log).damaged));

    std::printf("%-58s %9s\n", "median of 7 runs", "ms");
    std::printf("%-58s %9.1f\n", "reference: hourly graph, one day of the log", graph);
    std::printf("%-58s %9.1f\n", "breakdown: reading every line of the log", read);
    std::printf("%-58s %9.1f\n", "breakdown: dialog opening (read, count today, lists)", open);
    std::printf("%-58s %9.1f\n", "breakdown: a change of period", change);
    std::printf("%-58s %9.1f\n", "breakdown: opening, every referrer and agent distinct", openDistinct);
    std::printf("ratio opening / hourly graph: %.2f\n", open / graph);
    std::printf("GOAL visitors_open_100k_ms: %.1f (goal <= 200)\n", open);
    std::printf("GOAL visitors_open_100k_distinct_ms: %.1f (goal <= 500)\n", openDistinct);
    std::printf("GOAL visitors_period_change_100k_ms: %.1f (goal <= 50)\n", change);
    return 0;
}
