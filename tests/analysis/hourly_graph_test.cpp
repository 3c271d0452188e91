// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Which visits a day and an hour count, and how tall their bars are.

#include "analysis/rules/hourly_graph.h"

#include <gtest/gtest.h>

using namespace analysis;

namespace {

// Checks the rules behind the hourly graph without a window. dayGraph picks the lines of one day
// out of a log text, counts them by hour and derives the scale and the bar heights; the line
// splitting, the scale and the height are also tested on their own. The expected heights follow
// 300 × count / scale, rounded half to even.
const QDate kDay(2026, 3, 7);

QString visit(const char* when)
{
    return QString::fromLatin1(when) + QStringLiteral("\t/abc\t\tMozilla/5.0\t127.0.0.1");
}

} // namespace

// The visits of the 6th and the 8th lie next to the wanted day, so a wrong day comparison changes
// the total. 23:59:59 is the last second that still belongs to hour 23.
TEST(HourlyGraph, CountsTheVisitsOfTheDayByHour)
{
    const QString log = QStringList(
        { visit("2026/03/07 07:05:10"), visit("2026/03/06 07:30:00"), visit("2026/03/07 07:40:59"),
            visit("2026/03/08 23:59:00"), visit("2026/03/07 23:59:59") })
                            .join(QStringLiteral("\r\n"));
    const DayGraph graph = dayGraph(log, kDay);
    EXPECT_EQ(graph.total(), 3);
    EXPECT_EQ(graph.dayLines,
        QStringList(
            { visit("2026/03/07 07:05:10"), visit("2026/03/07 07:40:59"), visit("2026/03/07 23:59:59") }));
    for (int hour = 0; hour < kHours; ++hour) {
        const qint64 expected = hour == 7 ? 2 : hour == 23 ? 1 : 0;
        EXPECT_EQ(graph.counts[static_cast<std::size_t>(hour)], expected) << "hour " << hour;
    }
    // The busiest hour has 2 visits, so the lowest scale, 10, applies: 2 × 300 / 10 = 60 and 1 ×
    // 300 / 10 = 30.
    EXPECT_EQ(graph.scale, 10);
    EXPECT_EQ(graph.barHeights[7], 60);
    EXPECT_EQ(graph.barHeights[23], 30);
    EXPECT_EQ(graph.barHeights[0], 0);
}

// The day and the hour are looked for in the first field only: a path or a referrer that holds a
// date or " 07:" counts nothing.
TEST(HourlyGraph, LooksOnlyAtTheVisitTime)
{
    const QString log = QStringLiteral("2026/03/06 10:00:00\t/2026/03/07 07:00\r\n"
                                       "2026/03/07 10:00:00\thttp://x/ 07:\r\n");
    const DayGraph graph = dayGraph(log, kDay);
    // Only the second line is of the 7th, and it counts for hour 10.
    EXPECT_EQ(graph.total(), 1);
    EXPECT_EQ(graph.counts[10], 1);
    EXPECT_EQ(graph.counts[7], 0);
}

TEST(HourlyGraph, EmptyOrForeignLogsGiveAnEmptyDay)
{
    for (const QString& log : { QString(), QStringLiteral("\r\n\r\n"), QStringLiteral("garbage\tline") }) {
        const DayGraph graph = dayGraph(log, kDay);
        EXPECT_EQ(graph.total(), 0);
        // The scale does not fall to 0 on an empty day, so it can still be divided by.
        EXPECT_EQ(graph.scale, 10);
        for (const qint64 height : graph.barHeights)
            EXPECT_EQ(height, 0);
    }
}

TEST(HourlyGraph, LinesEndAtCrLfLfOrCr)
{
    // A CR LF pair is one line end, not two, and the line end after d adds no empty line.
    EXPECT_EQ(logLines(QStringLiteral("a\r\nb\nc\rd\n")), QStringList({ "a", "b", "c", "d" }));
    // Stored text gets CR LF between the lines and none after the last.
    EXPECT_EQ(storedLogText(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb"));
    EXPECT_TRUE(logLines(QString()).isEmpty());
}

struct ScaleCase
{
    // GoogleTest finds this friend by the argument's type and prints a failing case with it.
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "busiest " << c.busiest; }
    qint64 busiest;
    qint64 scale;
};

class GraphScale : public testing::TestWithParam<ScaleCase>
{
};

TEST_P(GraphScale, StepsByPowersOfTen)
{
    EXPECT_EQ(graphScale(GetParam().busiest), GetParam().scale);
}

// The scale is the smallest power of ten, from 10 up to 100000, that is not below the busiest
// hour: 10 stays at 10, while 11 needs 100. Beyond the top it stays at 100000.
INSTANTIATE_TEST_SUITE_P(Steps, GraphScale,
    testing::Values(ScaleCase { 0, 10 }, ScaleCase { 10, 10 }, ScaleCase { 11, 100 }, ScaleCase { 100, 100 },
        ScaleCase { 101, 1000 }, ScaleCase { 10000, 10000 }, ScaleCase { 10001, 100000 },
        ScaleCase { 250000, 100000 }));

struct HeightCase
{
    friend void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    qint64 count;
    qint64 scale;
    qint64 height;
};

class BarHeight : public testing::TestWithParam<HeightCase>
{
};

TEST_P(BarHeight, IsRoundedHalfToEven)
{
    EXPECT_EQ(barHeight(GetParam().count, GetParam().scale), GetParam().height) << GetParam().situation;
}

// The two half cases tell the rounding apart: 5 × 300 / 1000 = 1.5 gives 2, but 15 × 300 / 1000 =
// 4.5 gives 4, where rounding halves up would give 5.
INSTANTIATE_TEST_SUITE_P(Heights, BarHeight,
    testing::Values(HeightCase { "full scale fills the area", 10, 10, 300 },
        HeightCase { "11 visits on scale 100", 11, 100, 33 },
        HeightCase { "1.5 rounds up to the even 2", 5, 1000, 2 },
        HeightCase { "4.5 rounds down to the even 4", 15, 1000, 4 },
        HeightCase { "0.3 rounds to nothing", 1, 1000, 0 }, HeightCase { "0.6 rounds to one", 2, 1000, 1 },
        HeightCase { "above 100000 runs past the area", 250000, 100000, 750 }));

TEST(HourlyGraph, ABusiestHourAbove100000KeepsTheTopScale)
{
    // One visit more than the top scale. The lines hold a time and no further fields, which is
    // enough to be counted.
    QStringList lines;
    for (int i = 0; i < 100001; ++i)
        lines << QStringLiteral("2026/03/07 12:00:00");
    const DayGraph graph = dayGraph(lines.join(QStringLiteral("\r\n")), kDay);
    EXPECT_EQ(graph.scale, 100000);
    EXPECT_EQ(graph.barHeights[12], 300); // 300.003 px
    EXPECT_EQ(graph.total(), 100001);
}
