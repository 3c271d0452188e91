// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The visits of a period counted per referring site, per browser and per device, busiest first,
// per class of visitor and per day with the visitors of each day, and the same as the bytes of a
// CSV file.

#include "analysis/visitors/rules/own_addresses.h"
#include "analysis/visitors/rules/visit_log.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace visitors {

enum class Period
{
    Day, // the day chosen in the calendar
    Last7Days, // today and the six days before
    Last30Days, // today and the 29 days before
    Last90Days, // today and the 89 days before
    All,
};

// Who made a visit: a person's browser, a program on its own, a link-preview fetcher, or the
// user's own program (whatever agent it sent).
enum class VisitorClass
{
    Human,
    Bot,
    Preview,
    Own,
};
inline constexpr std::size_t kVisitorClasses = 4;

// The name of a class as the breakdown shows it.
QString visitorClassName(VisitorClass visitorClass);

// The visits of one day of the chart.
struct DayCount
{
    QDate day;
    qint64 humans = 0;
    qint64 others = 0; // bots, previews and own visits
    qint64 visitors = 0; // each address with one agent once

    bool operator==(const DayCount&) const = default;
};

struct NameCount
{
    QString name;
    qint64 visits = 0;

    bool operator==(const NameCount&) const = default;
};

struct Breakdown
{
    qint64 total = 0;
    // Each visitor (address and agent) once per day, summed over the days of the period.
    qint64 visitors = 0;
    // Indexed by VisitorClass.
    std::array<qint64, kVisitorClasses> classes {};
    // Every day of the period, oldest first: the chosen day alone; the days up to today; for the
    // whole log, from its first visit to today or its last visit, whichever is later.
    std::vector<DayCount> days;
    // Each busiest first; equal counts by name.
    std::vector<NameCount> sites;
    std::vector<NameCount> browsers;
    std::vector<NameCount> devices;
};

// Whether a visit of that day belongs to the period.
bool inPeriod(const QDate& visitDay, Period period, const QDate& calendarDay, const QDate& today);

// The class of every visit of the log, in order.
std::vector<VisitorClass> visitorClasses(const VisitLog& log, const OwnAddresses& own);

// The visits of the log that a person made: no bot, no preview fetcher, not the user's own.
qint64 humanVisits(const VisitLog& log, const OwnAddresses& own);

// The same for a log as the scripts send it (UTF-8 bytes, lines ended by LF).
qint64 humanVisitsOfLog(std::string_view log, const OwnAddresses& own);

Breakdown countVisits(const VisitLog& log, Period period, const QDate& calendarDay, const QDate& today,
    const OwnAddresses& own = {});
// The same with the classes of the log's visits (visitorClasses) at hand, for a change of period.
Breakdown countVisits(const VisitLog& log, const std::vector<VisitorClass>& classes, Period period,
    const QDate& calendarDay, const QDate& today);

// The CSV file of a breakdown: Shift-JIS, CR LF after every line, every value in double quotes;
// a header, then one line per site, browser and device with its group, name and count, then one
// per class of visitor ("分類") and the visitors ("訪問者", "訪問者数"). nullopt
// with the message when a name holds a character Shift-JIS cannot write.
std::optional<std::string> breakdownCsvBytes(const Breakdown& breakdown, QString* error);

// What the save dialog proposes: the short string followed by "_参照元・ブラウザ.csv"
// ("visitors" in its place when the URL has none).
QString breakdownCsvName(const QString& shortUrl);

} // namespace visitors
