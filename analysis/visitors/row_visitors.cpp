// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/row_visitors.h"

#include "analysis/row_log_fetch.h"
#include "analysis/visitors/own_address_fetch.h"
#include "analysis/visitors/visitors_dialog.h"
#include "core/main_window/tfrm_main.h"
#include "platform/clock.h"

namespace analysis {

void showCurrentRowVisitors(TfrmMain& window, ScriptClient& client, VisitorsDialog& visitors,
    const std::function<void(bool busy)>& setBusy)
{
    const std::optional<RowLog> row = fetchCurrentRowLog(window, client, setBusy);
    if (!row)
        return;
    // Asked on the same login: the address the server sees now is the user's own today.
    const visitors::OwnAddresses own = learnOwnAddress(client, row->scriptUrl, window.clock().today());
    visitors.showLog(row->shortUrl, row->targetUrl, row->logText, own);
    visitors.exec();
}

} // namespace analysis
