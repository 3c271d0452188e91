// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/kanri_row_menu.h"

#include "analysis/row_log_fetch.h"
#include "analysis/visitors/visitors_dialog.h"
#include "core/main_window/tfrm_main.h"
#include "datalist/kanri_rows.h"
#include "platform/prompts.h"
#include "shortening/qr/qr_code.h"
#include "shortening/qr/qr_code_dialog.h"
#include "shortening/rules/messages.h"

#include <QAction>
#include <QTreeWidget>

namespace {

QAction* addAction(QTreeWidget& list, const char* name, const QString& text)
{
    auto* action = new QAction(text, &list);
    action->setObjectName(QString::fromLatin1(name));
    list.addAction(action);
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
    auto* LvKanri = m_window.findChild<QTreeWidget*>(QStringLiteral("LvKanri"));
    Q_ASSERT(LvKanri);
    LvKanri->setContextMenuPolicy(Qt::ActionsContextMenu);
    mnuQRCode = addAction(*LvKanri, "mnuQRCode", qr::kCaption.toString());
    mnuVisitors = addAction(*LvKanri, "mnuVisitors", QStringLiteral("参照元・ブラウザ"));
    connect(mnuQRCode, &QAction::triggered, this, &KanriRowMenu::mnuQRCodeClick);
    connect(mnuVisitors, &QAction::triggered, this, &KanriRowMenu::mnuVisitorsClick);
}

KanriRowMenu::~KanriRowMenu() = default;

void KanriRowMenu::mnuQRCodeClick()
{
    const QTreeWidgetItem* row
        = datalist::currentRow(*m_window.findChild<QTreeWidget*>(QStringLiteral("LvKanri")));
    if (!row) {
        m_window.prompts().message(shortening::msg::notSelected.toString());
        return;
    }
    m_qrDialog.showCode(row->text(datalist::kShortUrlColumn));
}

void KanriRowMenu::mnuVisitorsClick()
{
    const std::optional<analysis::RowLog> row = analysis::fetchCurrentRowLog(
        m_window, IdHTTP1, [this](bool busy) { mnuVisitors->setEnabled(!busy); });
    if (!row)
        return;
    m_visitors.showLog(row->shortUrl, row->targetUrl, row->logText);
    m_visitors.exec();
    mnuVisitors->setEnabled(true);
}
