// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

#include <functional>
#include <optional>

class ScriptClient;
class TfrmMain;

namespace analysis {

// The current row of the data list with its whole access log, as the window that shows it
// stores it (lines joined with CR LF; empty when the server has no log for it).
struct RowLog
{
    QString shortUrl;
    QString targetUrl;
    QString logText;
    QString scriptUrl; // of the server it came from, trimmed
    QString rulesText; // what answered the visits its rules answered; empty for none
};

// Fetches the access log of the current row of LvKanri once through logget.php on a fresh,
// logged-in client, as the hourly graph does. A missing row or server, scripts that do not
// answer or a failed login are told and give nullopt. setBusy(true) is called once the server
// is known; after a refusal setBusy(false) follows, after a fetch the caller ends the busy state.
std::optional<RowLog> fetchCurrentRowLog(
    TfrmMain& window, ScriptClient& client, const std::function<void(bool busy)>& setBusy);

} // namespace analysis
