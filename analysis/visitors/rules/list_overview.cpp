// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/rules/list_overview.h"

#include <algorithm>

namespace visitors {

LinkVisits linkVisits(const QString& shortUrl, std::string_view log, const OwnAddresses& own)
{
    const VisitLog visits = readVisitLog(QString::fromUtf8(log.data(), static_cast<qsizetype>(log.size())));
    const std::vector<VisitorClass> classes = visitorClasses(visits, own);
    LinkVisits link { shortUrl, {} };
    for (std::size_t i = 0; i < visits.visits.size(); ++i)
        if (classes[i] == VisitorClass::Human)
            ++link.humans[visits.visits[i].day];
    return link;
}

ListOverview overviewOf(
    const std::vector<LinkVisits>& links, Period period, const QDate& calendarDay, const QDate& today)
{
    ListOverview overview;
    const QDate first = today.addDays(-(kOverviewDays - 1));
    for (QDate day = first; day <= today; day = day.addDays(1))
        overview.days.push_back({ day });
    for (const LinkVisits& link : links) {
        qint64 inPeriodVisits = 0;
        for (const auto& [day, visits] : link.humans) {
            if (day >= first && day <= today)
                overview.days[static_cast<std::size_t>(first.daysTo(day))].humans += visits;
            if (inPeriod(day, period, calendarDay, today))
                inPeriodVisits += visits;
        }
        if (inPeriodVisits > 0)
            overview.top.push_back({ link.shortUrl, inPeriodVisits });
    }
    std::sort(overview.top.begin(), overview.top.end(), [](const NameCount& a, const NameCount& b) {
        return a.visits != b.visits ? a.visits > b.visits : a.name < b.name;
    });
    if (overview.top.size() > kOverviewTop)
        overview.top.resize(kOverviewTop);
    return overview;
}

} // namespace visitors
