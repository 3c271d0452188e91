// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The counting and scaling of the hourly graph, apart from its window: which log lines belong to
// a day and an hour, the scale of the bars and their heights.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace analysis {

inline constexpr int kHours = 24;
// Height of the area each bar stands in; a full-scale hour fills it.
inline constexpr int kBarAreaHeight = 300;

struct DayGraph
{
    QStringList dayLines; // the log lines of the day, in log order
    std::array<qint64, kHours> counts {};
    qint64 scale = 10;
    std::array<qint64, kHours> barHeights {};

    qint64 total() const { return dayLines.size(); }
};

// Lines of the stored log text; CR LF, LF and a lone CR each end a line.
QStringList logLines(const QString& logText);

// The log as the window stores it: the lines of the answer joined with CR LF.
QString storedLogText(const QString& answerBody);

// 10, 100, 1000, 10000 for a busiest hour up to that many visits, 100000 above.
qint64 graphScale(qint64 busiestHour);

// 300 / scale × count, rounded to the nearest pixel, an exact half to the even neighbour.
qint64 barHeight(qint64 count, qint64 scale);

// The graph of one day from the stored log text. A line belongs to the day when its first
// tab-separated field contains the day as "yyyy/mm/dd", and to hour h when that field contains a
// blank, h in two digits and a colon.
DayGraph dayGraph(const QString& logText, const QDate& day);

} // namespace analysis
