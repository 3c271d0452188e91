// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The two counts of every row of the data list from one fetch of the logs: "アクセス数", every
// line of the log as always, and the visits of people, without bots, link previews and the
// user's own clicks. The logs come up to date in the server's log cache (log_fetch.h), so a
// repeated count fetches only what was appended; the address the server sees the program at is
// learnt first, as the user's own today.

#include "datalist/log_fetch.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QTreeView;

namespace datalist {

class KanriModel;

struct ListCounts
{
    std::vector<int> counts; // per short string asked; 0 for no log or a failed request
    std::vector<std::optional<std::int64_t>> humans; // nothing for a failed request
    LogFetchResult fetch;
};

// cacheFolder empty: the per-user cache.
ListCounts fetchListCounts(ScriptClient& client, const QString& scriptUrl, const std::vector<std::string>& shortStrings,
    const QDate& today, const LogFetchSettings& settings = {}, const CountProgress& progress = {},
    const QString& cacheFolder = {});

// The column of people's visits beside "アクセス数", made once, with the tooltip that says what
// it leaves out.
void addHumanCountColumn(QTreeView& list, KanriModel& rows);

} // namespace datalist
