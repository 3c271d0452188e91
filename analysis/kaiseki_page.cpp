// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/kaiseki_page.h"

#include "analysis/row_log_fetch.h"
#include "analysis/tfrm_kaiseki.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tfrm_main.h"

#include <QPushButton>

// Turns a click on the data tab's button into one fetched log, which it hands to the graph window
// and shows modally. The main window is its QObject parent and deletes it.
KaisekiPage::KaisekiPage(TfrmMain& window, ScriptClient& client, TfrmKaiseki& graph)
    : QObject(&window)
    , m_window(window)
    , IdHTTP1(client)
    , frmKaiseki(graph)
{
    auto* bKaiseki = m_window.dataTab().bKaiseki();
    Q_ASSERT(bKaiseki);
    connect(bKaiseki, &QPushButton::clicked, this, &KaisekiPage::bKaisekiClick);
}

KaisekiPage::~KaisekiPage() = default;

void KaisekiPage::bKaisekiClick()
{
    auto* bKaiseki = m_window.dataTab().bKaiseki();
    const std::optional<analysis::RowLog> row = analysis::fetchCurrentRowLog(
        m_window, IdHTTP1, [bKaiseki](bool busy) { bKaiseki->setEnabled(!busy); });
    if (!row)
        return;
    // showLog fills the window before exec opens it. exec returns only when the window closes, so
    // the button stays disabled until then.
    frmKaiseki.showLog(row->shortUrl, row->targetUrl, row->logText);
    frmKaiseki.exec();
    bKaiseki->setEnabled(true);
}
