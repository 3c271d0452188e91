// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The visits of a period counted per referring site, per browser and per device, busiest first,
// and the same as the bytes of a CSV file.

#include "analysis/visitors/rules/visit_log.h"

#include <QDate>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace visitors {

enum class Period
{
    Day, // the day chosen in the calendar
    Last7Days, // today and the six days before
    Last30Days, // today and the 29 days before
    All,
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
    // Each busiest first; equal counts by name.
    std::vector<NameCount> sites;
    std::vector<NameCount> browsers;
    std::vector<NameCount> devices;
};

// Whether a visit of that day belongs to the period.
bool inPeriod(const QDate& visitDay, Period period, const QDate& calendarDay, const QDate& today);

Breakdown countVisits(const VisitLog& log, Period period, const QDate& calendarDay, const QDate& today);

// The CSV file of a breakdown: Shift-JIS, CR LF after every line, every value in double quotes;
// a header, then one line per site, browser and device with its group, name and count. nullopt
// with the message when a name holds a character Shift-JIS cannot write.
std::optional<std::string> breakdownCsvBytes(const Breakdown& breakdown, QString* error);

// What the save dialog proposes: the short string followed by "_参照元・ブラウザ.csv"
// ("visitors" in its place when the URL has none).
QString breakdownCsvName(const QString& shortUrl);

} // namespace visitors
