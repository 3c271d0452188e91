// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The access log readers on any bytes: the count of a log, the counts answer of many logs, and
// the day and hour counter of the graph, which keeps every line of the day whatever else the log
// holds and never counts more lines in an hour than the day has.

#include "analysis/rules/hourly_graph.h"
#include "datalist/rules/access_count_rules.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::size_t mode = input.number() % 3;
    if (mode == 0) {
        const std::string body = input.rest();
        const int count = datalist::countLogLines(body);
        fuzz::check(count >= 0 && static_cast<std::size_t>(count) <= body.size());
        // A line end or blanks at the end add no visit.
        fuzz::check(datalist::countLogLines(body + "\r\n \n") == count);
        return 0;
    }
    if (mode == 1) {
        std::vector<std::string> asked;
        for (std::size_t n = input.number() % 5; n > 0; --n)
            asked.push_back(input.take(input.number() % 16));
        const std::string body = input.rest();
        datalist::countQuery(asked);
        if (const auto counts = datalist::readCountAnswer(body, asked)) {
            for (const std::string& string : asked)
                fuzz::check(!datalist::isShortString(string) || counts->count(string) == 1);
        }
        return 0;
    }
    const QDate day(
        2026, 1 + static_cast<int>(input.number() % 12), 1 + static_cast<int>(input.number() % 28));
    const QString log = QString::fromUtf8(input.rest());
    const analysis::DayGraph graph = analysis::dayGraph(log, day);
    const QString stamp = day.toString(QStringLiteral("yyyy/MM/dd"));
    qsizetype ofTheDay = 0;
    for (const QString& line : analysis::logLines(log))
        ofTheDay += line.section(QLatin1Char('\t'), 0, 0).contains(stamp) ? 1 : 0;
    fuzz::check(graph.total() == ofTheDay);
    // Each hour counts a day line at most once. A damaged line whose time field holds several
    // hours counts in each of them, so the hours together may pass the day's total.
    for (int hour = 0; hour < analysis::kHours; ++hour) {
        fuzz::check(graph.counts[static_cast<std::size_t>(hour)] <= graph.total());
        fuzz::check(graph.barHeights[static_cast<std::size_t>(hour)] >= 0);
    }
    return 0;
}
