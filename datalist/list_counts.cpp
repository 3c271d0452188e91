// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/list_counts.h"

#include "core/main_window/tabs/kanri_model.h"

#include "analysis/visitors/own_address_fetch.h"
#include "analysis/visitors/rules/visitor_breakdown.h"
#include "datalist/rules/access_count_rules.h"
#include "core/shared/kanri_columns.h"
#include "datalist/rules/log_cache.h"
#include "datalist/rules/messages.h"
#include "server/client/script_client.h"

#include <QHeaderView>
#include <QHeaderView>
#include <QTreeView>

#include <map>

namespace datalist {

// Counts the log lines and the visits of people for a set of short strings, and gives the list
// view its column for the latter. The user's own addresses are learnt before the fetch because the
// count of people needs them for each log. While the logs are fetched, both counts are gathered by
// string in a map; afterwards they are laid out in the order asked, so index i of both vectors
// belongs to shortStrings[i]. A string without an entry gets 0 lines, and either no value or 0 for
// people, depending on whether it is a short string at all.
ListCounts fetchListCounts(ScriptClient& client, const QString& scriptUrl, const std::vector<std::string>& shortStrings,
    const QDate& today, const LogFetchSettings& settings, const CountProgress& progress, const QString& cacheFolder)
{
    const visitors::OwnAddresses own = analysis::learnOwnAddress(client, scriptUrl, today);
    LogCache cache(scriptUrl, cacheFolder);
    std::map<std::string, std::pair<int, std::int64_t>> counted;
    ListCounts result;
    result.fetch = fetchLogs(client, ScriptClient::requestBase(scriptUrl), shortStrings, cache,
        [&](const std::string& shortString, std::string_view log) {
            // Both counts come from the same log text, so they can't differ by clicks that arrive
            // between two fetches.
            counted[shortString] = { countLogLines(log), visitors::humanVisitsOfLog(log, own) };
        },
        settings, progress);
    for (const std::string& shortString : shortStrings) {
        const auto found = counted.find(shortString);
        const bool known = found != counted.end();
        result.counts.push_back(known ? found->second.first : 0);
        // A string that is no short string has no log: no visits of anyone.
        result.humans.push_back(known ? std::optional<std::int64_t>(found->second.second)
                : isShortString(shortString) ? std::nullopt
                                             : std::optional<std::int64_t>(0));
    }
    return result;
}

void addHumanCountColumn(QTreeView& list, KanriModel& rows)
{
    // A second call changes nothing, so a column the user has since moved is not put back.
    if (rows.humanCountsShown())
        return;
    rows.showHumanCounts(msg::humanCountHeader.toString(), msg::humanCountTip.toString());
    // Shown beside "アクセス数"; the column keeps its number after the stored ones.
    list.header()->moveSection(list.header()->visualIndex(kHumanCountColumn),
        list.header()->visualIndex(kAccessCountColumn) + 1);
}

} // namespace datalist
