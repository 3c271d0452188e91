// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/kanri_row_menu.h"

#include "analysis/row_log_fetch.h"
#include "analysis/visitors/visitors_dialog.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tfrm_main.h"
#include "datalist/kanri_rows.h"
#include "platform/prompts.h"
#include "shortening/qr/qr_code.h"
#include "shortening/qr/qr_code_dialog.h"
#include "shortening/rules/messages.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Builds the two-entry context menu of the data list and runs its entries. A right click first
// makes the row under the pointer the current one, then opens the menu; each entry looks up the
// current row again instead of being handed one. The QR entry works from the list alone, while the
// visitors entry goes through fetchCurrentRowLog and the server.
QAction* addAction(QMenu& menu, const char* name, const QString& text)
{
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

KanriRowMenu::KanriRowMenu(
    TfrmMain& window, ScriptClient& client, QrCodeDialog& qrDialog, VisitorsDialog& visitors)
    : QObject(&window)
    , m_window(window)
    , IdHTTP1(client)
    , m_qrDialog(qrDialog)
    , m_visitors(visitors)
{
    LvKanri = m_window.dataTab().LvKanri();
    Q_ASSERT(LvKanri);
    // The list is the parent of the menu and so deletes it, and the menu in turn deletes its two
    // actions.
    m_menu = new QMenu(LvKanri);
    mnuQRCode = addAction(*m_menu, "mnuQRCode", qr::kCaption.toString());
    mnuVisitors = addAction(*m_menu, "mnuVisitors", QStringLiteral("参照元・ブラウザ"));
    // customContextMenuRequested is emitted only under this policy.
    LvKanri->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LvKanri, &QWidget::customContextMenuRequested, this, &KanriRowMenu::LvKanriContextPopup);
    connect(mnuQRCode, &QAction::triggered, this, &KanriRowMenu::mnuQRCodeClick);
    connect(mnuVisitors, &QAction::triggered, this, &KanriRowMenu::mnuVisitorsClick);
}

KanriRowMenu::~KanriRowMenu() = default;

void KanriRowMenu::LvKanriContextPopup(const QPoint& position)
{
    // itemAt gives null over the empty space below the rows, and then no menu opens.
    QTreeWidgetItem* row = LvKanri->itemAt(position);
    if (!row)
        return;
    // The entries work on the current row, the first selected one: the row clicked becomes it,
    // also when it was one of several selected.
    if (datalist::currentRow(*LvKanri) != row)
        LvKanri->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The position is relative to the viewport, not to the list with its header, so the viewport
    // has to map it.
    m_menu->exec(LvKanri->viewport()->mapToGlobal(position));
}

void KanriRowMenu::mnuQRCodeClick()
{
    const QTreeWidgetItem* row = datalist::currentRow(*LvKanri);
    if (!row) {
        m_window.prompts().message(shortening::msg::notSelected.toString());
        return;
    }
    m_qrDialog.showCode(row->text(datalist::kShortUrlColumn));
}

void KanriRowMenu::mnuVisitorsClick()
{
    // A refusal has already been told and the entry enabled again when no row comes back, so only
    // the successful path below ends the busy state.
    const std::optional<analysis::RowLog> row = analysis::fetchCurrentRowLog(
        m_window, IdHTTP1, [this](bool busy) { mnuVisitors->setEnabled(!busy); });
    if (!row)
        return;
    m_visitors.showLog(row->shortUrl, row->targetUrl, row->logText, row->rulesText);
    m_visitors.exec();
    mnuVisitors->setEnabled(true);
}
