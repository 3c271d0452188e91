// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/rules/visitor_breakdown.h"

#include "core/files/file_result.h"
#include "platform/codepage.h"
#include "server/rules/short_url.h"

#include <algorithm>

namespace visitors {

namespace {

// Sorts the visits of a log into classes, counts them for a period and writes the counts as CSV.
// visitorClasses gives one class per visit, in the order of the log; countVisits combines these
// with the days from emptyDays and the filter inPeriod, and sortedCounts turns its tallies into
// lists, busiest first and equal counts by name. breakdownCsvBytes then puts the finished
// breakdown into rows. The classes do not depend on the period, so one result of visitorClasses
// serves several calls of countVisits.
std::vector<NameCount> sortedCounts(const QStringList& names, const std::vector<qint64>& counts)
{
    std::vector<NameCount> sorted;
    // Each count belongs to the name at the same index. The names come from the whole log, so
    // those without a visit in the period have 0 and are left out.
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0)
            sorted.push_back({ names[static_cast<qsizetype>(i)], counts[i] });
    std::sort(sorted.begin(), sorted.end(), [](const NameCount& a, const NameCount& b) {
        return a.visits != b.visits ? a.visits > b.visits : a.name < b.name;
    });
    return sorted;
}

// A quote inside the value is doubled, as CSV asks: a"b becomes "a""b". Commas and line ends then
// need no further care.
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

// The number of days before today that a period reaches back, or -1 when it has no such end.
int daysBack(Period period)
{
    switch (period) {
    case Period::Last7Days:
        // Today is one of the days, so seven days reach back six. These numbers must agree with
        // the limits in inPeriod.
        return 6;
    case Period::Last30Days:
        return 29;
    case Period::Last90Days:
        return 89;
    case Period::Day:
    case Period::All:
        break;
    }
    return -1;
}

// Gives every day of the period without gaps, visits or not, so that countVisits can use the
// distance from the first day as an index.
std::vector<DayCount> emptyDays(const VisitLog& log, Period period, const QDate& calendarDay, const QDate& today)
{
    QDate first = calendarDay;
    QDate last = calendarDay;
    if (const int back = daysBack(period); back >= 0) {
        first = today.addDays(-back);
        last = today;
    } else if (period == Period::All) {
        // Starting from today gives an empty log one day. Visits dated before or after today widen
        // the range, so every visit of the log falls into it.
        first = last = today;
        for (const Visit& visit : log.visits) {
            first = std::min(first, visit.day);
            last = std::max(last, visit.day);
        }
    }
    std::vector<DayCount> days;
    // An invalid calendar day ends the loop at once and leaves the list empty, which countVisits
    // has to allow for.
    for (QDate day = first; day.isValid() && day <= last; day = day.addDays(1))
        days.push_back({ day });
    return days;
}

} // namespace

QString visitorClassName(VisitorClass visitorClass)
{
    switch (visitorClass) {
    case VisitorClass::Human:
        return QStringLiteral("人");
    case VisitorClass::Bot:
        return QStringLiteral("ボット");
    case VisitorClass::Preview:
        return QStringLiteral("プレビュー");
    case VisitorClass::Own:
        return QStringLiteral("自分");
    }
    return {};
}

// The result runs parallel to log.visits. An own address wins over the agent's class, so a bot
// agent from an own address on a matching day counts as Own.
std::vector<VisitorClass> visitorClasses(const VisitLog& log, const OwnAddresses& own)
{
    // The own addresses that match each logged address, found once per address.
    std::vector<OwnAddresses> ownOf(static_cast<std::size_t>(log.addresses.size()));
    for (const OwnAddress& address : own) {
        const QString truncated = truncatedAddress(address.address);
        // An own address can match two logged ones, in full and truncated, as a log may hold both
        // forms.
        for (qsizetype i = 0; i < log.addresses.size(); ++i)
            if (log.addresses[i] == address.address || log.addresses[i] == truncated)
                ownOf[static_cast<std::size_t>(i)].push_back(address);
    }
    std::vector<VisitorClass> classes;
    classes.reserve(log.visits.size());
    for (const Visit& visit : log.visits) {
        const OwnAddresses& candidates = ownOf[static_cast<std::size_t>(visit.address)];
        // The address already matches; only the span of days, both ends included, is left to
        // check.
        if (std::any_of(candidates.begin(), candidates.end(),
                [&](const OwnAddress& a) { return visit.day >= a.first && visit.day <= a.last; }))
            classes.push_back(VisitorClass::Own);
        else if (visit.agentClass == AgentClass::Bot)
            classes.push_back(VisitorClass::Bot);
        else if (visit.agentClass == AgentClass::Preview)
            classes.push_back(VisitorClass::Preview);
        else
            classes.push_back(VisitorClass::Human);
    }
    return classes;
}

qint64 humanVisits(const VisitLog& log, const OwnAddresses& own)
{
    const std::vector<VisitorClass> classes = visitorClasses(log, own);
    return std::count(classes.begin(), classes.end(), VisitorClass::Human);
}

qint64 humanVisitsOfLog(std::string_view log, const OwnAddresses& own)
{
    return humanVisits(readVisitLog(QString::fromUtf8(log.data(), static_cast<qsizetype>(log.size()))), own);
}

bool inPeriod(const QDate& visitDay, Period period, const QDate& calendarDay, const QDate& today)
{
    switch (period) {
    case Period::Day:
        return visitDay == calendarDay;
    case Period::Last7Days:
        // The lower limit is excluded: with today the 30th, days after the 23rd count, which are
        // the seven from the 24th to the 30th.
        return visitDay <= today && visitDay > today.addDays(-7);
    case Period::Last30Days:
        return visitDay <= today && visitDay > today.addDays(-30);
    case Period::Last90Days:
        return visitDay <= today && visitDay > today.addDays(-90);
    case Period::All:
        return true;
    }
    return false;
}

Breakdown countVisits(
    const VisitLog& log, Period period, const QDate& calendarDay, const QDate& today, const OwnAddresses& own)
{
    return countVisits(log, visitorClasses(log, own), period, calendarDay, today);
}

// classes must hold one entry per visit of this log, in the same order, as it is read by the
// visit's index.
Breakdown countVisits(const VisitLog& log, const std::vector<VisitorClass>& classes, Period period,
    const QDate& calendarDay, const QDate& today)
{
    std::vector<qint64> sites(static_cast<std::size_t>(log.sites.size()));
    std::vector<qint64> browsers(static_cast<std::size_t>(log.browsers.size()));
    std::vector<qint64> devices(static_cast<std::size_t>(log.devices.size()));
    Breakdown breakdown;
    breakdown.days = emptyDays(log, period, calendarDay, today);
    // Day, agent and address of each visit of the period: the visitors of a day are the
    // distinct ones among them.
    std::vector<std::array<int, 3>> visitors;
    for (std::size_t i = 0; i < log.visits.size(); ++i) {
        const Visit& visit = log.visits[i];
        // inPeriod alone is not enough: the day is used as an index below, so it must also lie
        // within the list of days, and that list may be empty.
        if (!inPeriod(visit.day, period, calendarDay, today) || breakdown.days.empty()
            || visit.day < breakdown.days.front().day || visit.day > breakdown.days.back().day)
            continue;
        ++breakdown.total;
        const VisitorClass visitorClass = classes[i];
        ++breakdown.classes[static_cast<std::size_t>(visitorClass)];
        DayCount& day = breakdown.days[static_cast<std::size_t>(breakdown.days.front().day.daysTo(visit.day))];
        // Bots, previews and own visits all go into others.
        ++(visitorClass == VisitorClass::Human ? day.humans : day.others);
        visitors.push_back(
            { static_cast<int>(breakdown.days.front().day.daysTo(visit.day)), visit.agent, visit.address });
        ++sites[static_cast<std::size_t>(visit.site)];
        ++browsers[static_cast<std::size_t>(visit.browser)];
        ++devices[static_cast<std::size_t>(visit.device)];
    }
    // Sorting puts equal triples next to each other, so comparing each with the one before finds
    // the repeats.
    std::sort(visitors.begin(), visitors.end());
    for (std::size_t i = 0; i < visitors.size(); ++i) {
        if (i > 0 && visitors[i] == visitors[i - 1])
            continue;
        ++breakdown.days[static_cast<std::size_t>(visitors[i][0])].visitors;
        // A visitor is counted once per day, so one who comes on three days adds three to the
        // total. All classes are included, not only people.
        ++breakdown.visitors;
    }
    breakdown.sites = sortedCounts(log.sites, sites);
    breakdown.browsers = sortedCounts(log.browsers, browsers);
    breakdown.devices = sortedCounts(log.devices, devices);
    return breakdown;
}

std::optional<std::string> breakdownCsvBytes(const Breakdown& breakdown, QString* error)
{
    // The header names the three columns that appendGroup fills: group, item and number of visits.
    QString csv = QStringLiteral("\"区分\",\"項目\",\"アクセス数\"\r\n");
    appendGroup(csv, QStringLiteral("参照元"), breakdown.sites);
    appendGroup(csv, QStringLiteral("ブラウザ"), breakdown.browsers);
    appendGroup(csv, QStringLiteral("端末"), breakdown.devices);
    // Added after the groups that were there first, so that a reader of those finds them as before.
    std::vector<NameCount> classes;
    // The index is cast to the class, matching how countVisits fills the array. Classes without
    // visits keep their row with 0, unlike sites, browsers and devices.
    for (std::size_t i = 0; i < kVisitorClasses; ++i)
        classes.push_back({ visitorClassName(static_cast<VisitorClass>(i)), breakdown.classes[i] });
    appendGroup(csv, QStringLiteral("分類"), classes);
    appendGroup(csv, QStringLiteral("訪問者"), { { QStringLiteral("訪問者数"), breakdown.visitors } });
    codepage::Cp932Result bytes = codepage::toCp932(csv);
    // Told before anything is written: a stand-in character would change a site's name.
    if (!bytes.ok()) {
        // The caller may pass no error text to fill; nullopt alone already tells of the failure.
        if (error)
            *error = files::unwritableMessage(QStringLiteral("CSVファイル"), bytes.unmappable);
        return std::nullopt;
    }
    return std::move(bytes.bytes);
}

QString breakdownCsvName(const QString& shortUrl)
{
    const QString name = short_url::fileShortString(shortUrl);
    // An empty short string would leave the file name with nothing before the underscore, so a
    // fixed word takes its place.
    return (name.isEmpty() ? QStringLiteral("visitors") : name) + QStringLiteral("_参照元・ブラウザ.csv");
}

} // namespace visitors
