// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/rules/visitor_breakdown.h"

#include "core/files/file_result.h"
#include "platform/codepage.h"
#include "server/rules/short_url.h"

#include <algorithm>

namespace visitors {

namespace {

std::vector<NameCount> sortedCounts(const QStringList& names, const std::vector<qint64>& counts)
{
    std::vector<NameCount> sorted;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0)
            sorted.push_back({ names[static_cast<qsizetype>(i)], counts[i] });
    std::sort(sorted.begin(), sorted.end(), [](const NameCount& a, const NameCount& b) {
        return a.visits != b.visits ? a.visits > b.visits : a.name < b.name;
    });
    return sorted;
}

QString quoted(const QString& value)
{
    QString doubled = value;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

void appendGroup(QString& csv, const QString& group, const std::vector<NameCount>& counts)
{
    for (const NameCount& count : counts)
        csv += quoted(group) + u',' + quoted(count.name) + u',' + quoted(QString::number(count.visits))
            + QStringLiteral("\r\n");
}

} // namespace

bool inPeriod(const QDate& visitDay, Period period, const QDate& calendarDay, const QDate& today)
{
    switch (period) {
    case Period::Day:
        return visitDay == calendarDay;
    case Period::Last7Days:
        return visitDay <= today && visitDay > today.addDays(-7);
    case Period::Last30Days:
        return visitDay <= today && visitDay > today.addDays(-30);
    case Period::All:
        return true;
    }
    return false;
}

Breakdown countVisits(const VisitLog& log, Period period, const QDate& calendarDay, const QDate& today)
{
    std::vector<qint64> sites(static_cast<std::size_t>(log.sites.size()));
    std::vector<qint64> browsers(static_cast<std::size_t>(log.browsers.size()));
    std::vector<qint64> devices(static_cast<std::size_t>(log.devices.size()));
    Breakdown breakdown;
    for (const Visit& visit : log.visits) {
        if (!inPeriod(visit.day, period, calendarDay, today))
            continue;
        ++breakdown.total;
        ++sites[static_cast<std::size_t>(visit.site)];
        ++browsers[static_cast<std::size_t>(visit.browser)];
        ++devices[static_cast<std::size_t>(visit.device)];
    }
    breakdown.sites = sortedCounts(log.sites, sites);
    breakdown.browsers = sortedCounts(log.browsers, browsers);
    breakdown.devices = sortedCounts(log.devices, devices);
    return breakdown;
}

std::optional<std::string> breakdownCsvBytes(const Breakdown& breakdown, QString* error)
{
    QString csv = QStringLiteral("\"区分\",\"項目\",\"アクセス数\"\r\n");
    appendGroup(csv, QStringLiteral("参照元"), breakdown.sites);
    appendGroup(csv, QStringLiteral("ブラウザ"), breakdown.browsers);
    appendGroup(csv, QStringLiteral("端末"), breakdown.devices);
    codepage::Cp932Result bytes = codepage::toCp932(csv);
    // Told before anything is written: a stand-in character would change a site's name.
    if (!bytes.ok()) {
        if (error)
            *error = files::unwritableMessage(QStringLiteral("CSVファイル"), bytes.unmappable);
        return std::nullopt;
    }
    return std::move(bytes.bytes);
}

QString breakdownCsvName(const QString& shortUrl)
{
    const QString name = short_url::fileShortString(shortUrl);
    return (name.isEmpty() ? QStringLiteral("visitors") : name) + QStringLiteral("_参照元・ブラウザ.csv");
}

} // namespace visitors
