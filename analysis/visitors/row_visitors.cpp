// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/row_visitors.h"

#include "analysis/row_log_fetch.h"
#include "analysis/visitors/visitors_dialog.h"

namespace analysis {

void showCurrentRowVisitors(TfrmMain& window, ScriptClient& client, VisitorsDialog& visitors,
    const std::function<void(bool busy)>& setBusy)
{
    const std::optional<RowLog> row = fetchCurrentRowLog(window, client, setBusy);
    if (!row)
        return;
    visitors.showLog(row->shortUrl, row->targetUrl, row->logText);
    visitors.exec();
}

} // namespace analysis
