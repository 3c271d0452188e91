// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/rules/hourly_graph.h"

#include <QRegularExpression>

#include <algorithm>

namespace analysis {

// Splits a log into lines, counts those of one day by hour and turns the counts into pixel
// heights. dayGraph runs the whole path: logLines, the counts, graphScale for the busiest hour,
// then barHeight for each hour.
QStringList logLines(const QString& logText)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = logText.split(lineEnd);
    // A line end at the end of the text adds no empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString storedLogText(const QString& answerBody)
{
    return logLines(answerBody).join(QStringLiteral("\r\n"));
}

// A busiest hour of 10 gives 10, 11 gives 100, and a day without visits still gives 10, so
// barHeight never divides by zero.
qint64 graphScale(qint64 busiestHour)
{
    for (qint64 scale = 10; scale < 100000; scale *= 10) {
        if (busiestHour <= scale)
            return scale;
    }
    return 100000;
}

// Whole numbers keep exact halves exact: at scale 1000, 5 visits are 1.5 pixels and give 2, 15
// visits are 4.5 and give 4.
qint64 barHeight(qint64 count, qint64 scale)
{
    const qint64 scaled = kBarAreaHeight * count;
    const qint64 whole = scaled / scale;
    const qint64 twiceRest = 2 * (scaled % scale);
    if (twiceRest > scale || (twiceRest == scale && whole % 2 != 0))
        return whole + 1;
    return whole;
}

DayGraph dayGraph(const QString& logText, const QDate& day)
{
    DayGraph graph;
    const QString dayText = day.toString(QStringLiteral("yyyy/MM/dd"));
    // The leading blank keeps minutes out: " 09:" is not found in a time like " 10:09:30".
    std::array<QString, kHours> hourTexts;
    for (int hour = 0; hour < kHours; ++hour)
        hourTexts[static_cast<std::size_t>(hour)] = QStringLiteral(" %1:").arg(hour, 2, 10, QLatin1Char('0'));
    for (const QString& line : logLines(logText)) {
        // Without a tab indexOf gives -1, and left then returns the whole line.
        const QStringView visit = QStringView(line).left(line.indexOf(QLatin1Char('\t')));
        if (!visit.contains(dayText))
            continue;
        graph.dayLines.append(line);
        for (std::size_t hour = 0; hour < hourTexts.size(); ++hour) {
            if (visit.contains(hourTexts[hour]))
                ++graph.counts[hour];
        }
    }
    graph.scale = graphScale(*std::max_element(graph.counts.begin(), graph.counts.end()));
    for (std::size_t hour = 0; hour < graph.counts.size(); ++hour)
        graph.barHeights[hour] = barHeight(graph.counts[hour], graph.scale);
    return graph;
}

} // namespace analysis
