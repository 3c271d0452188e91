// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/kanri_row_menu.h"

#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/shared/messages.h"
#include "datalist/kanri_rows.h"
#include "datalist/link_rules/link_messages.h"
#include "datalist/rules/messages.h"
#include "platform/prompts.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

namespace {

// The menu owns the new action; its object name identifies it independently of the displayed text.
QAction* addAction(QMenu& menu, const char* name, const QString& text)
{
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// The window becomes the QObject parent and deletes this object with itself. The data tab must
// already have its list, since the constructor attaches to it.
KanriRowMenu::KanriRowMenu(TfrmMain& window, KanriRowActions actions)
    : QObject(&window)
    , m_window(window)
    , m_actions(std::move(actions))
{
    LvKanri = m_window.dataTab().LvKanri();
    Q_ASSERT(LvKanri);
    // The list is the menu's parent, so the menu and its actions go with the list and need no
    // deletion here.
    m_menu = new QMenu(LvKanri);
    mnuQRCode = addAction(*m_menu, "mnuQRCode", datalist::msg::qrCodeEntry.toString());
    mnuVisitors = addAction(*m_menu, "mnuVisitors", datalist::msg::visitorsEntry.toString());
    mnuIgnoreWarning = addAction(*m_menu, "mnuIgnoreWarning", linkcheck::msg::ignoreWarningEntry.toString());
    // Qt emits customContextMenuRequested only under this policy.
    LvKanri->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LvKanri, &QWidget::customContextMenuRequested, this, &KanriRowMenu::LvKanriContextPopup);
    connect(mnuQRCode, &QAction::triggered, this, &KanriRowMenu::mnuQRCodeClick);
    connect(mnuVisitors, &QAction::triggered, this, &KanriRowMenu::mnuVisitorsClick);
    connect(mnuIgnoreWarning, &QAction::triggered, this, &KanriRowMenu::mnuIgnoreWarningClick);
}

KanriRowMenu::~KanriRowMenu() = default;

void KanriRowMenu::LvKanriContextPopup(const QPoint& position)
{
    // The position is in viewport coordinates, which indexAt expects; a click below the last row
    // gives an invalid index and opens no menu.
    const QModelIndex clicked = LvKanri->indexAt(position);
    if (!clicked.isValid())
        return;
    // The entries work on the current row, the first selected one: the row clicked becomes it,
    // also when it was one of several selected.
    if (datalist::currentRow(*LvKanri) != clicked.row())
        datalist::selectOnly(*LvKanri, clicked.row());
    // Asked anew at each opening, because the mark can change between two of them; without a
    // warningShown callback the entry stays disabled.
    mnuIgnoreWarning->setEnabled(m_actions.warningShown
        && m_actions.warningShown(m_window.dataTab().kanri().text(clicked.row(), datalist::kShortUrlColumn)));
    // exec returns only once the menu has closed, and the chosen entry's handler runs on the row
    // made current above.
    m_menu->exec(LvKanri->viewport()->mapToGlobal(position));
}

void KanriRowMenu::mnuQRCodeClick()
{
    const int row = datalist::currentRow(*LvKanri);
    // The slot is public and can run without the menu, so a missing current row is possible and is
    // told to the user.
    if (row < 0) {
        m_window.prompts().message(shared::msg::notSelected.toString());
        return;
    }
    m_actions.showQrCode(m_window.dataTab().kanri().text(row, datalist::kShortUrlColumn));
}

void KanriRowMenu::mnuIgnoreWarningClick()
{
    const int row = datalist::currentRow(*LvKanri);
    if (row < 0 || !m_actions.dismissWarning)
        return;
    const auto& rows = m_window.dataTab().kanri();
    // The target goes along with the short URL, so the dismissal can be tied to the target the row
    // has now.
    m_actions.dismissWarning(rows.text(row, datalist::kShortUrlColumn), rows.text(row, datalist::kTargetUrlColumn));
}

void KanriRowMenu::mnuVisitorsClick()
{
    // The callback captures this and disables the entry while the server is being asked, which
    // prevents a second fetch from the menu.
    m_actions.showVisitors([this](bool busy) { mnuVisitors->setEnabled(!busy); });
    // showVisitors reports the end of the busy state only after a refusal, so the entry is enabled
    // again here for the other outcomes.
    mnuVisitors->setEnabled(true);
}
