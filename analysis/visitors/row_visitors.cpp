// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/row_visitors.h"

#include "analysis/row_log_fetch.h"
#include "analysis/visitors/own_address_fetch.h"
#include "analysis/visitors/visitors_dialog.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tfrm_main.h"
#include "datalist/log_fetch.h"
#include "core/shared/kanri_columns.h"
#include "datalist/rules/log_cache.h"
#include "datalist/rules/short_string.h"
#include "server/client/script_client.h"
#include "platform/clock.h"
#include "core/main_window/tabs/kanri_model.h"


#include <map>

namespace analysis {

namespace {

// The visits of people of every link of the list, from the server's logs brought up to date in
// its cache as the counts do: one request per hundred links, only what was appended since.
std::vector<visitors::LinkVisits> listVisits(
    TfrmMain& window, ScriptClient& client, const QString& scriptUrl, const visitors::OwnAddresses& own)
{
    const datalist::KanriModel& rows = window.dataTab().kanri();
    std::vector<std::string> shortStrings;
    std::map<std::string, QString> shortUrls;
    for (int i = 0; i < rows.count(); ++i) {
        const QString& shortUrl = rows.text(i, datalist::kShortUrlColumn);
        shortStrings.push_back(datalist::shortStringOf(shortUrl).toStdString());
        shortUrls.try_emplace(shortStrings.back(), shortUrl);
    }
    std::vector<visitors::LinkVisits> links;
    datalist::LogCache cache(scriptUrl);
    datalist::fetchLogs(client, ScriptClient::requestBase(scriptUrl), shortStrings, cache,
        [&](const std::string& shortString, std::string_view log) {
            links.push_back(visitors::linkVisits(shortUrls[shortString], log, own));
        });
    return links;
}

} // namespace

void showCurrentRowVisitors(TfrmMain& window, ScriptClient& client, VisitorsDialog& visitors,
    const std::function<void(bool busy)>& setBusy)
{
    const std::optional<RowLog> row = fetchCurrentRowLog(window, client, setBusy);
    if (!row)
        return;
    // Asked on the same login: the address the server sees now is the user's own today.
    const visitors::OwnAddresses own = learnOwnAddress(client, row->scriptUrl, window.clock().today());
    visitors.setListVisits(listVisits(window, client, row->scriptUrl, own));
    visitors.showLog(row->shortUrl, row->targetUrl, row->logText, own, row->rulesText);
    visitors.exec();
}

} // namespace analysis
