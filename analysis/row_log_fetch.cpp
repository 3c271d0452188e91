// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/row_log_fetch.h"

#include "analysis/rules/hourly_graph.h"
#include "core/main_window/selected_server.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tabs/kanri_model.h"
#include "core/main_window/tfrm_main.h"
#include "core/shared/kanri_columns.h"
#include "core/shared/messages.h"
#include "core/widgets/current_row.h"
#include "datalist/rules/short_string.h"
#include "platform/prompts.h"
#include "platform/text_trim.h"
#include "server/client/script_client.h"

#include <QPushButton>
#include <QTreeView>
#include <QUrl>

namespace analysis {

// Gathers a row's URLs, log and rules text in a fixed order: row, server, running scripts, login,
// then two requests on that login. Each step that fails tells the user and returns nullopt, so
// later steps can rely on the earlier ones. The scripts' address is trimmed once, used for all
// calls and handed back for further requests.
std::optional<RowLog> fetchCurrentRowLog(
    TfrmMain& window, ScriptClient& client, const std::function<void(bool busy)>& setBusy)
{
    namespace msg = shared::msg;
    prompts::Prompts& prompts = window.prompts();
    const int row = widgets::currentRow(*window.dataTab().LvKanri());
    if (row < 0) {
        prompts.message(msg::notSelected.toString());
        return std::nullopt;
    }
    const datalist::KanriModel& rows = window.dataTab().kanri();
    // Taken now: the list may be emptied while the window waits for the server.
    RowLog fetched { rows.text(row, datalist::kShortUrlColumn), rows.text(row, datalist::kTargetUrlColumn), {},
        {} };

    client.reset_client();
    const shared::ServerSelection selection = shared::selectedServer(window);
    // entry is dereferenced below, so a refused selection has to leave here.
    if (const std::optional<QString> refusal = selection.refusal()) {
        prompts.message(*refusal);
        return std::nullopt;
    }
    const QString scriptUrl = text::plainTrimmed(selection.entry->scriptUrl);
    fetched.scriptUrl = scriptUrl;
    // The returns above happen before this call and leave the caller's control untouched; the two
    // refusals below have to undo it.
    setBusy(true);
    // Asked before the login so that scripts which do not run get their own message instead of a
    // login error.
    if (!client.check_proc(scriptUrl)) {
        prompts.message(msg::scriptNotRunning.toString());
        setBusy(false);
        return std::nullopt;
    }
    if (!client.script_login(scriptUrl, selection.entry->authPassword)) {
        prompts.message(msg::loginError.toString());
        setBusy(false);
        return std::nullopt;
    }
    // A missing log (404) is an empty log, not an error.
    const net::HttpResult log = client.get(ScriptClient::requestBase(scriptUrl) + "logget.php?string="
        + QUrl::toPercentEncoding(datalist::shortStringOf(fetched.shortUrl)).toStdString());
    if (log.ok())
        fetched.logText = storedLogText(QString::fromStdString(log.body));
    const net::HttpResult rules = client.get(ScriptClient::requestBase(scriptUrl) + "logget.php?mode=rules&string="
        + QUrl::toPercentEncoding(datalist::shortStringOf(fetched.shortUrl)).toStdString());
    // Unlike the log, this text keeps the line ends it came with.
    if (rules.ok())
        fetched.rulesText = QString::fromUtf8(rules.body);
    // The busy state is still on here; the caller ends it after its window has closed.
    return fetched;
}

} // namespace analysis
