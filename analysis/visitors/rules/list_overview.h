// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The overview of the whole data list: people's visits of all links per day over the last 30 days,
// and the links people visited most in a period. Each log is read once into its visits per day.

#include "analysis/visitors/rules/own_addresses.h"
#include "analysis/visitors/rules/visitor_breakdown.h"

#include <QDate>
#include <QString>

#include <map>
#include <string_view>
#include <vector>

namespace visitors {

// The days of the overview's chart.
inline constexpr int kOverviewDays = 30;
// The links of the overview's list.
inline constexpr std::size_t kOverviewTop = 10;

struct LinkVisits
{
    QString shortUrl;
    std::map<QDate, qint64> humans; // people's visits per day
};

// A log as the scripts send it (UTF-8, lines ended by LF).
LinkVisits linkVisits(const QString& shortUrl, std::string_view log, const OwnAddresses& own);

struct ListOverview
{
    // The last kOverviewDays days up to today, oldest first; people's visits only.
    std::vector<DayCount> days;
    // The links with most visits of people in the period, busiest first, at most kOverviewTop;
    // links without any are left out.
    std::vector<NameCount> top;
};

ListOverview overviewOf(
    const std::vector<LinkVisits>& links, Period period, const QDate& calendarDay, const QDate& today);

} // namespace visitors
