// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/rules/list_overview.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace visitors {

namespace {

// The fields of a log line as the scripts write it, or fewer than five for a damaged line.
int splitFields(std::string_view line, std::array<std::string_view, 5>& fields)
{
    // The fields are views into the line, not copies. A line without a tab gives 1, and a sixth
    // field gives 6 before anything is written past the array, so callers can test for exactly 5.
    int count = 0;
    for (std::size_t start = 0;; ++count) {
        if (count == 5)
            return 6;
        const std::size_t tab = line.find('\t', start);
        fields[static_cast<std::size_t>(count)] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (tab == std::string_view::npos)
            return count + 1;
        start = tab + 1;
    }
}

QDate dayOf(std::string_view time)
{
    // The time is ASCII; read without making a string of it.
    std::array<char16_t, 19> text {};
    // A text of any other length than 19 gives an invalid date, and linkVisits then skips its
    // line.
    if (time.size() != text.size())
        return {};
    std::copy(time.begin(), time.end(), text.begin());
    return visitDay(QStringView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string_view trimmed(std::string_view text)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative, compare below
    // the blank and be cut off.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

// Read from the bytes as they came: a list's logs are many, and only the day, the agent and the
// address of each line matter here.
LinkVisits linkVisits(const QString& shortUrl, std::string_view log, const OwnAddresses& own)
{
    // Both forms are prepared once for each own address, so comparing a log line needs no
    // conversion.
    struct OwnForm
    {
        std::string address;
        std::string truncated;
        QDate first;
        QDate last;
    };
    std::vector<OwnForm> ownForms;
    for (const OwnAddress& address : own)
        ownForms.push_back(
            { address.address.toStdString(), truncatedAddress(address.address).toStdString(), address.first, address.last });
    // The keys are views into log, which outlives the map. Each distinct agent text is classified
    // once, however many lines carry it.
    std::unordered_map<std::string_view, AgentClass> classOfAgent;

    LinkVisits link { shortUrl, {} };
    std::array<std::string_view, 5> fields;
    for (std::size_t start = 0; start < log.size();) {
        // A last line without a line end runs to the end of the log; start then lies past the size
        // and the loop stops.
        const std::size_t end = std::min(log.find('\n', start), log.size());
        std::string_view line = log.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The array is reused from line to line, and only a result of 5 means that all its fields
        // belong to this one.
        if (splitFields(line, fields) != 5)
            continue;
        const QDate day = dayOf(fields[0]);
        if (!day.isValid())
            continue;
        const std::string_view address = trimmed(fields[4]);
        // An own address counts only from its first to its last day, both included. The same
        // address on another day is treated like any other visitor's.
        if (std::any_of(ownForms.begin(), ownForms.end(), [&](const OwnForm& o) {
                return day >= o.first && day <= o.last && (address == o.address || address == o.truncated);
            }))
            continue;
        // Human is only a placeholder for a new agent; the classification below replaces it before
        // it is read.
        auto [agent, added] = classOfAgent.try_emplace(fields[3], AgentClass::Human);
        if (added)
            agent->second = classifyUserAgent(unescapeLogField(
                                QString::fromUtf8(fields[3].data(), static_cast<qsizetype>(fields[3].size()))))
                                .agentClass;
        if (agent->second == AgentClass::Human)
            ++link.humans[day];
    }
    return link;
}

ListOverview overviewOf(
    const std::vector<LinkVisits>& links, Period period, const QDate& calendarDay, const QDate& today)
{
    ListOverview overview;
    // Today is one of the days, hence the minus one: for 30 days the first would be 29 days back.
    const QDate first = today.addDays(-(kOverviewDays - 1));
    // Each day gets an entry, even without visits, so the distance from first is also the index
    // into the list.
    for (QDate day = first; day <= today; day = day.addDays(1))
        overview.days.push_back({ day });
    for (const LinkVisits& link : links) {
        qint64 inPeriodVisits = 0;
        for (const auto& [day, visits] : link.humans) {
            // Keeps the index in range: first itself gives 0 and today gives the last entry. Older
            // days stay out of the chart.
            if (day >= first && day <= today)
                overview.days[static_cast<std::size_t>(first.daysTo(day))].humans += visits;
            // Tested apart from the chart's days, so the period chosen changes the ranking but not
            // the bars.
            if (inPeriod(day, period, calendarDay, today))
                inPeriodVisits += visits;
        }
        if (inPeriodVisits > 0)
            overview.top.push_back({ link.shortUrl, inPeriodVisits });
    }
    // Most visits first. Equal counts are ordered by name, because std::sort does not keep the
    // order of equal elements.
    std::sort(overview.top.begin(), overview.top.end(), [](const NameCount& a, const NameCount& b) {
        return a.visits != b.visits ? a.visits > b.visits : a.name < b.name;
    });
    // Cut only after sorting, so that the links dropped are those with the fewest visits.
    if (overview.top.size() > kOverviewTop)
        overview.top.resize(kOverviewTop);
    return overview;
}

} // namespace visitors
