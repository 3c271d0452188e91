// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/access_reset.h"

#include "core/main_window/selected_server.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/shared/messages.h"
#include "datalist/kanri_rows.h"
#include "datalist/rules/log_cache.h"
#include "datalist/rules/short_string.h"
#include "platform/prompts.h"
#include "platform/text_trim.h"
#include "server/client/script_client.h"

#include <QPushButton>
#include <QTreeView>
#include <QUrl>

using namespace datalist;

namespace {

// A message box breaks the line at "\n".
const char16_t kResetQuestion[]
    = u"サーバー上のアクセスログを初期化します\n時系列データも消去されます\nよろしいですか？";

// The answers of logdel.php after which the log is empty: emptied now, or there was none.
bool logIsEmptyAfter(const net::HttpResult& answer)
{
    return answer.ok()
        && (answer.body.find(">OK<") != std::string::npos || answer.body.find(">ND<") != std::string::npos);
}

} // namespace

AccessReset::AccessReset(TfrmMain& window, ScriptClient& client)
    : QObject(&window)
    , m_window(window)
    , IdHTTP1(client)
{
    auto* bLOGDEL = m_window.dataTab().bLOGDEL();
    Q_ASSERT(bLOGDEL);
    connect(bLOGDEL, &QPushButton::clicked, this, &AccessReset::bLOGDELClick);
}

AccessReset::~AccessReset() = default;

void AccessReset::bLOGDELClick()
{
    auto* LvKanri = m_window.dataTab().LvKanri();
    KanriModel& rows = m_window.dataTab().kanri();
    const int row = currentRow(*LvKanri);
    if (row < 0) {
        m_window.prompts().message(shared::msg::notSelected.toString());
        return;
    }
    if (!m_window.prompts().question(QString::fromUtf16(kResetQuestion)))
        return;
    // The client as it is: no fresh conversation, no operation check. Failures end silently.
    const shared::ServerSelection selection = shared::selectedServer(m_window);
    if (selection.refusal())
        return;
    const QString scriptUrl = selection.entry->scriptUrl;
    if (!IdHTTP1.script_login(scriptUrl, selection.entry->authPassword))
        return;
    // Taken now: the list may change while the window waits for the server.
    const KanriRow asked = rows.row(row);
    const QString shortString = shortStringOf(asked.texts[kShortUrlColumn]);
    const net::HttpResult answer = IdHTTP1.get(IdHTTP1.withToken(ScriptClient::requestBase(scriptUrl)
        + "logdel.php?string=" + QUrl::toPercentEncoding(shortString).toStdString()));
    // Only the current row, even with several selected; the zero reaches the server's list with
    // the next upload. A log the server did not empty keeps its count.
    if (!logIsEmptyAfter(answer))
        return;
    // The copy of the log kept for the counts goes with it.
    LogCache(text::plainTrimmed(scriptUrl)).remove(shortString.toStdString());
    if (row < rows.count() && rows.row(row) == asked) {
        rows.setText(row, kAccessCountColumn, QStringLiteral("0"));
        if (rows.humanCountsShown())
            rows.setText(row, kHumanCountColumn, QStringLiteral("0"));
    }
}
