// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/close_backup.h"

#include "core/main_window/selected_server.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/shared/messages.h"
#include "datalist/link_check.h"
#include "platform/blocking_call.h"
#include "platform/prompts.h"
#include "platform/transfer_limits.h"
#include "server/client/script_client.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>

namespace msg = shared::msg;

namespace {

const char16_t kBackupQuestion[] = u"サーバー上の短縮データをバックアップしますか？";
const char16_t kBackupDone[] = u"バックアップ完了.";
const char16_t kBackupFailed[] = u"バックアップできませんでした.";
const char16_t kNoDataList[] = u"サーバー上に短縮管理データが存在しません.";

bool contains(const std::string& body, const char* marker)
{
    return body.find(marker) != std::string::npos;
}

} // namespace

CloseBackup::CloseBackup(TfrmMain& window, ScriptClient& client, LinkCheck& linkCheck)
    : QObject(&window)
    , m_window(window)
    , IdHTTP1(client)
    , m_linkCheck(linkCheck)
{
    m_window.installEventFilter(this);
}

CloseBackup::~CloseBackup() = default;

bool CloseBackup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window || event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    // A close while another handler waits for the network or stores the list is the window's to
    // put off.
    if ((net::blockingCallUnderWay() || m_window.storeUnderWay()) && m_offer != Offer::Asking)
        return false;
    // Ending for an update: the updater already runs, nothing more is asked or sent.
    if (m_window.endingWithoutQuestions())
        return false;
    switch (m_offer) {
    case Offer::NotYet:
        // Edits not uploaded are not let go without the user's word; No keeps the window open.
        if (!m_window.mayDropDataCopy()) {
            event->ignore();
            return true;
        }
        m_offer = Offer::Asking;
        FormClose();
        m_offer = Offer::Made;
        return false; // the window closes in every case
    case Offer::Asking:
        // Asked again while the question or the backup runs: the first close decides.
        event->ignore();
        return true;
    case Offer::Made:
        return false;
    }
    return false;
}

void CloseBackup::FormClose()
{
    // The check would go on touching rows while the window goes away.
    if (m_linkCheck.running())
        m_linkCheck.bTeisiClick();
    prompts::Prompts& prompts = m_window.prompts();
    if (!prompts.question(QString::fromUtf16(kBackupQuestion)))
        return;
    // A close asked for during an earlier request cancelled the transfers; this one goes on.
    net::resumeTransfers();
    const bool made = ServerBackUp();
    prompts.message(QString::fromUtf16(made ? kBackupDone : kBackupFailed));
}

void CloseBackup::setBackupControls(bool enabled)
{
    const DataTab& tab = m_window.dataTab();
    QWidget* const controls[] = { m_window.cboSelectSV(), tab.bDL(), tab.bEdit(), tab.bDEL(), tab.bUL(),
        tab.bKaiseki(), tab.bSave() };
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

bool CloseBackup::ServerBackUp()
{
    prompts::Prompts& prompts = m_window.prompts();
    IdHTTP1.reset_client();
    const shared::ServerSelection selection = shared::selectedServer(m_window);
    if (const std::optional<QString> refusal = selection.refusal()) {
        prompts.message(*refusal);
        return false;
    }
    const QString scriptUrl = selection.entry->scriptUrl;
    setBackupControls(false);
    // Given back whatever the outcome; the upload stays off.
    struct Restore
    {
        CloseBackup& backup;
        ~Restore()
        {
            backup.setBackupControls(true);
            backup.m_window.dataTab().bUL()->setEnabled(false);
        }
    } restore { *this };

    if (!IdHTTP1.check_proc(scriptUrl)) {
        prompts.message(msg::scriptNotRunning.toString());
        return false;
    }
    if (!IdHTTP1.script_login(scriptUrl, selection.entry->authPassword)) {
        prompts.message(msg::loginError.toString());
        return false;
    }
    const net::HttpResult answer
        = IdHTTP1.get(IdHTTP1.withToken(ScriptClient::requestBase(scriptUrl) + "sync.php?mode=bk"));
    if (!answer.ok()) {
        IdHTTP1.reset_client();
        prompts.message(msg::loginError.toString());
        return false;
    }
    if (contains(answer.body, ">OK<"))
        return true;
    if (contains(answer.body, ">ND<"))
        prompts.message(QString::fromUtf16(kNoDataList));
    return false;
}
