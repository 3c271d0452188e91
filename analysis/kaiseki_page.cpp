// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/kaiseki_page.h"

#include "analysis/rules/hourly_graph.h"
#include "analysis/tfrm_kaiseki.h"
#include "core/main_window/tfrm_main.h"
#include "datalist/kanri_rows.h"
#include "datalist/rules/short_string.h"
#include "platform/prompts.h"
#include "server/client/script_client.h"
#include "shortening/rules/messages.h"
#include "shortening/rules/shorten_rules.h"
#include "shortening/selected_server.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

using namespace datalist;

KaisekiPage::KaisekiPage(TfrmMain& window, ScriptClient& client, TfrmKaiseki& graph)
    : QObject(&window)
    , m_window(window)
    , IdHTTP1(client)
    , frmKaiseki(graph)
{
    auto* bKaiseki = m_window.findChild<QPushButton*>(QStringLiteral("bKaiseki"));
    Q_ASSERT(bKaiseki);
    connect(bKaiseki, &QPushButton::clicked, this, &KaisekiPage::bKaisekiClick);
}

KaisekiPage::~KaisekiPage() = default;

void KaisekiPage::bKaisekiClick()
{
    namespace msg = shortening::msg;
    prompts::Prompts& prompts = m_window.prompts();
    auto* bKaiseki = m_window.findChild<QPushButton*>(QStringLiteral("bKaiseki"));
    const QTreeWidgetItem* row = currentRow(*m_window.findChild<QTreeWidget*>(QStringLiteral("LvKanri")));
    if (!row) {
        prompts.message(msg::notSelected.toString());
        return;
    }
    // Taken now: the list may be emptied while the window waits for the server.
    const QString shortUrl = row->text(kShortUrlColumn);
    const QString targetUrl = row->text(kTargetUrlColumn);

    IdHTTP1.reset_client();
    const shortening::ServerSelection selection = shortening::selectedServer(m_window);
    if (const std::optional<QString> refusal = selection.refusal()) {
        prompts.message(*refusal);
        return;
    }
    const QString scriptUrl = shortening::plainTrimmed(selection.entry->scriptUrl);
    bKaiseki->setEnabled(false);
    if (!IdHTTP1.check_proc(scriptUrl)) {
        prompts.message(msg::scriptNotRunning.toString());
        bKaiseki->setEnabled(true);
        return;
    }
    if (!IdHTTP1.script_login(scriptUrl, selection.entry->authPassword)) {
        prompts.message(msg::loginError.toString());
        bKaiseki->setEnabled(true);
        return;
    }
    // A missing log (404) is an empty day, not an error.
    const net::HttpResult log = IdHTTP1.get(ScriptClient::requestBase(scriptUrl)
        + "logget.php?string=" + QUrl::toPercentEncoding(shortStringOf(shortUrl)).toStdString());
    const QString logText = log.ok() ? analysis::storedLogText(QString::fromStdString(log.body)) : QString();

    frmKaiseki.showLog(shortUrl, targetUrl, logText);
    frmKaiseki.exec();
    bKaiseki->setEnabled(true);
}
