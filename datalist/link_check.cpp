// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_check.h"

#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tfrm_main.h"
#include "datalist/kanri_rows.h"
#include "datalist/list_tools.h"
#include "datalist/rules/messages.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

using namespace datalist;

namespace {

const char16_t kBrokenMark[] = u"リンク切れ";

// The buttons the check disables and gives back; bUL gets its own state back.
QString finalMessage(int broken)
{
    // A message box breaks the line at "\n".
    return QStringLiteral("チェック完了\nリンク切れ件数: %1件").arg(broken);
}

} // namespace

LinkCheck::LinkCheck(TfrmMain& window, ListTools& listTools)
    : QObject(&window)
    , m_window(window)
    , m_listTools(listTools)
    , LvKanri(m_window.dataTab().LvKanri())
    , m_rows(m_window.dataTab().kanri())
    , m_settings(defaultSettings())
{
    connect(m_window.dataTab().bLinkCheck(), &QPushButton::clicked, this, &LinkCheck::bLinkCheckClick);
    connect(m_window.dataTab().bTeisi(), &QPushButton::clicked, this, &LinkCheck::bTeisiClick);
    // Rows that go away while the check runs must not be marked: the check ends first.
    connect(&m_rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, &LinkCheck::listChanging);
    connect(&m_rows, &QAbstractItemModel::modelAboutToBeReset, this, &LinkCheck::listChanging);
}

LinkCheck::~LinkCheck() = default;

std::array<QPushButton*, 8> LinkCheck::heldButtons() const
{
    const DataTab& tab = m_window.dataTab();
    return { tab.bLinkCheck(), tab.bDL(), tab.bEdit(), tab.bDEL(), tab.bUE(), tab.bSITA(), tab.bSave(),
        tab.bKaiseki() };
}

net::BulkSettings LinkCheck::defaultSettings()
{
    net::BulkSettings settings;
    settings.http.readTimeout = std::chrono::seconds(15);
    settings.http.maxRedirects = 15;
    settings.verifyTls = false;
    settings.maxInFlight = 16;
    settings.maxPerHost = 4;
    settings.deadline = std::chrono::seconds(60);
    settings.maxBodyBytes = 0;
    settings.stopAtFinalHeaders = true;
    return settings;
}

void LinkCheck::bLinkCheckClick()
{
    if (m_fetch)
        return;
    auto* bUL = m_window.dataTab().bUL();
    auto* cboSelectSV = m_window.cboSelectSV();
    auto* bTeisi = m_window.dataTab().bTeisi();
    auto* lblChkUrl = m_window.dataTab().lblChkUrl();
    auto* lblNoLinkCnt = m_window.dataTab().lblNoLinkCnt();
    QLabel* const progress[] = { m_window.dataTab().lblChkUrlCaption(), lblChkUrl,
        m_window.dataTab().lblNoLinkCntCaption(), lblNoLinkCnt };

    const bool uploadPending = bUL->isEnabled();
    const bool selectorEnabled = cboSelectSV->isEnabled();
    for (QPushButton* button : heldButtons())
        button->setEnabled(false);
    bUL->setEnabled(false);
    // The list stays as it is while the check runs: no other server, no new order.
    cboSelectSV->setEnabled(false);
    m_listTools.setSortingAllowed(false);

    // libcurl needs no warm-up request before the first TLS address.
    m_rows.setColumn(kLinkMarkColumn, std::vector<QString>(m_rows.rows().size()));
    // The rows stay still while the check runs: a request's index is its row.
    std::vector<std::string> targets;
    for (const KanriRow& row : m_rows.rows())
        targets.push_back(row.texts[kTargetUrlColumn].toStdString());

    m_window.stopRequest = false;
    m_stopped = false;
    m_broken = 0;
    m_inFlight.clear();
    m_listChanged = false;
    bTeisi->setEnabled(true);
    lblNoLinkCnt->setText(QStringLiteral("0"));
    lblChkUrl->clear();
    for (QLabel* label : progress)
        label->show();

    m_fetch = std::make_unique<net::BulkGet>(std::move(targets), m_settings);
    QEventLoop loop;
    m_loop = &loop;
    connect(m_fetch.get(), &net::BulkGet::started, this, [this](int index) {
        m_inFlight.push_back(index);
        showInFlight();
    });
    connect(m_fetch.get(), &net::BulkGet::done, this, [this](int index, const net::HttpResult& result) {
        std::erase(m_inFlight, index);
        showInFlight();
        markRow(index, result);
    });
    connect(m_fetch.get(), &net::BulkGet::finished, &loop, &QEventLoop::quit);
    m_fetch->start();
    // Every event is handled meanwhile, the stop button's click too.
    loop.exec();
    m_loop = nullptr;
    m_fetch.reset();
    // The first broken row in view, unless the rows went away meanwhile.
    if (!m_listChanged) {
        for (int row = 0; row < m_rows.count(); ++row) {
            if (!m_rows.text(row, kLinkMarkColumn).isEmpty()) {
                LvKanri->scrollTo(m_rows.index(row, 0));
                break;
            }
        }
    }
    m_inFlight.clear();

    bTeisi->setEnabled(false);
    for (QLabel* label : progress)
        label->hide();
    for (QPushButton* button : heldButtons())
        button->setEnabled(true);
    // An emptied list is no copy to upload: giving "▲更新" back would offer to replace the
    // server's list with nothing.
    bUL->setEnabled(uploadPending && !m_listChanged);
    cboSelectSV->setEnabled(selectorEnabled);
    m_listTools.setSortingAllowed(true);
    // The check's own flag: an auto-login started meanwhile clears the window's.
    const bool stopped = m_stopped;
    emit checkEnded();
    if (!stopped)
        m_window.prompts().message(finalMessage(m_broken));
}

void LinkCheck::bTeisiClick()
{
    m_window.stopRequest = true;
    m_stopped = true;
    if (m_fetch)
        m_fetch->stop();
}

void LinkCheck::markRow(int index, const net::HttpResult& result)
{
    // Answers that come in after a stop are not shown.
    if (m_stopped || result.ok() || index >= m_rows.count())
        return;
    // The list shows a marked row in red.
    m_rows.setText(index, kLinkMarkColumn, QString::fromUtf16(kBrokenMark));
    ++m_broken;
    m_window.dataTab().lblNoLinkCnt()->setText(QString::number(m_broken));
}

void LinkCheck::showInFlight()
{
    if (m_stopped)
        return;
    QLabel* lblChkUrl = m_window.dataTab().lblChkUrl();
    // The longest open request is the one a user waits for.
    if (m_inFlight.empty())
        lblChkUrl->clear();
    else
        lblChkUrl->setText(msg::checkingUrls(
            static_cast<int>(m_inFlight.size()), m_rows.text(m_inFlight.front(), kTargetUrlColumn)));
}

void LinkCheck::listChanging()
{
    if (!m_fetch)
        return;
    m_listChanged = true;
    bTeisiClick();
}
