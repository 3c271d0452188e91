// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "registry/server_page.h"

#include "core/files/local_file.h"
#include "core/main_window/server_rows.h"
#include "core/main_window/tabs/server_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/shared/messages.h"
#include "core/widgets/status_note.h"
#include "platform/prompts.h"
#include "registry/check_hints.h"
#include "registry/messages.h"
#include "registry/server_rules.h"
#include "registry/tfrm_sub1.h"
#include "server/client/script_client.h"

#include <QDir>
#include <QPushButton>
#include <QTreeWidget>

// Turns presses of the server tab's buttons into work on the server list, where the rows of the
// tree widget are the shared state. Handlers find their row through the selection, and edit, check
// and delete first pass a common check that explains a refusal in a message. Registering and
// editing are handed to a modal dialog that stores its own result, while row positions and CSV
// bytes come from the rules in the registry namespace. After a row is moved or deleted the main
// window is told through combdouki.
ServerPage::ServerPage(TfrmMain& main, TfrmSub1& registration, ScriptClient& client)
    : QObject(&main.serverTab())
    , m_main(main)
    , m_registration(registration)
    , m_client(client)
    , m_list(main.serverTab().LvItiran())
{
    const ServerTab& tab = main.serverTab();
    connect(tab.bToroku(), &QPushButton::clicked, this, &ServerPage::bTorokuClick);
    connect(tab.bSvEdit(), &QPushButton::clicked, this, &ServerPage::bSvEditClick);
    connect(tab.bCheck(), &QPushButton::clicked, this, &ServerPage::bCheckClick);
    connect(tab.bSvDel(), &QPushButton::clicked, this, &ServerPage::bSvDelClick);
    connect(tab.bUP(), &QPushButton::clicked, this, &ServerPage::bUPClick);
    connect(tab.bDOWN(), &QPushButton::clicked, this, &ServerPage::bDOWNClick);
    connect(tab.bOut(), &QPushButton::clicked, this, &ServerPage::bOutClick);
}

ServerPage::~ServerPage() = default;

int ServerPage::currentRow() const
{
    // Looks at the selection, not at the tree's current item, so a row that merely has the
    // keyboard focus does not count.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->isSelected())
            return i;
    }
    return -1;
}

bool ServerPage::haveCurrentRow()
{
    // Tested before the selection: an empty list also has no selected row and would otherwise get
    // the wrong message.
    if (m_list->topLevelItemCount() == 0) {
        m_main.prompts().message(registry::msg::noServer.toString());
        return false;
    }
    if (currentRow() < 0) {
        m_main.prompts().message(registry::msg::notSelected.toString());
        return false;
    }
    return true;
}

void ServerPage::bTorokuClick()
{
    // One dialog object serves all openings, so it must be prepared before exec, or it would show
    // the boxes and mode of the last use.
    m_registration.prepareRegister();
    m_registration.exec();
}

void ServerPage::bSvEditClick()
{
    if (!haveCurrentRow())
        return;
    m_registration.prepareEdit(currentRow());
    m_registration.exec();
}

void ServerPage::bCheckClick()
{
    if (!haveCurrentRow())
        return;
    const int row = currentRow();
    // A copy, so changing it below leaves the list alone until fillRow. The tree row doubles as
    // the index into serverEntries, and haveCurrentRow has ruled out -1 before the cast.
    ServerEntry server = m_main.serverEntries()[static_cast<std::size_t>(row)];
    if (m_client.check_proc(server.scriptUrl))
        m_main.prompts().message(registry::msg::scriptsRunning.toString());
    else
        m_main.prompts().message(registry::msg::scriptNotRunning.toString());

    // The login password goes to the scripts in a POST: over HTTPS where the host serves them so.
    // The certificate is verified as for every script request.
    const QString https = registry::httpsVariant(server.scriptUrl);
    // The order matters: no second request without an HTTPS form of the URL, and no question
    // unless the scripts answered there.
    if (!https.isEmpty() && m_client.check_proc(https)
        && m_main.prompts().question(registry::msg::httpsOffer(https))) {
        server.scriptUrl = https;
        if (QTreeWidgetItem* item = m_list->topLevelItem(row))
            server_rows::fillRow(*item, server);
        m_main.Save_List();
    }
    // Independent of the script checks above; it concerns only how files are transferred.
    if (server.transport == net::FtpTransport::Plain
        && registry::offersFtps(server, m_registration.installerSettings()))
        m_main.prompts().message(registry::msg::ftpsHint.toString());
}

void ServerPage::bSvDelClick()
{
    if (!haveCurrentRow())
        return;
    if (!m_main.prompts().question(registry::msg::deleteQuestion.toString()))
        return;
    // takeTopLevelItem gives up ownership of the item, so it has to be deleted here.
    delete m_list->takeTopLevelItem(currentRow());
    m_main.combdouki();
}

void ServerPage::bUPClick()
{
    moveCurrentRow(true);
}

void ServerPage::bDOWNClick()
{
    moveCurrentRow(false);
}

void ServerPage::moveCurrentRow(bool up)
{
    const int row = currentRow();
    // Without a selected row the press is ignored silently, unlike edit, check and delete.
    if (row < 0)
        return;
    // Worked out before the row is taken out, because positionAfterMove expects the count with the
    // row still in it.
    const int target = registry::positionAfterMove(
        row, m_list->topLevelItemCount(), up ? registry::RowMove::Up : registry::RowMove::Down);
    QTreeWidgetItem* item = m_list->takeTopLevelItem(row);
    m_list->insertTopLevelItem(target, item);
    // Only the moved row stays selected, so the next press moves it again.
    m_list->clearSelection();
    m_list->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollToItem(item);
    m_main.combdouki();
}

void ServerPage::bOutClick()
{
    prompts::FileDialog dialog;
    dialog.fileName = registry::msg::exportFileName.toString();
    dialog.filter = registry::msg::csvFilter.toString();
    dialog.defaultSuffix = registry::msg::csvSuffix.toString();
    dialog.confirmOverwrite = true;
    dialog.kind = prompts::FileKind::ServerList;
    const std::optional<QString> path = m_main.prompts().saveFile(dialog);
    if (!path)
        return;

    files::SaveResult result;
    const std::optional<std::string> bytes = registry::exportBytes(m_main.serverEntries(), &result);
    // Tests whether there is a result, not whether it has content: an empty list still writes an
    // empty file. If an entry failed, the chosen file is not touched and result already holds the
    // error shown below.
    if (bytes)
        result = files::detail::writeWhole(*path, *bytes);
    if (!result.ok())
        m_main.prompts().message(result.error);
    else
        widgets::showStatusNote(m_main, shared::msg::saved(QDir::toNativeSeparators(*path)));
}
