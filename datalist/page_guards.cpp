// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/page_guards.h"

#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tfrm_main.h"
#include "platform/prompts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

const char16_t kUploadFirst[] = u"取得データを更新するまで他の操作はできません.";

// The page "短縮データ管理" of PageControl2.
const char* const kDataPage = "TabSheet4";

} // namespace

// Filters are set on each page control and on its tab bar, because clicks, wheel and plain keys
// reach the bar while Ctrl+Tab and its like are caught at the control.
PageGuards::PageGuards(TfrmMain& window)
    : QObject(&window)
    , m_window(window)
    , PageControl1(window.PageControl1())
    , PageControl2(window.PageControl2())
{
    Q_ASSERT(PageControl1 && PageControl2);
    for (QTabWidget* pages : { PageControl1, PageControl2 }) {
        pages->installEventFilter(this);
        pages->tabBar()->installEventFilter(this);
    }
}

PageGuards::~PageGuards() = default;

// All conditions must hold: the data page is in front in PageControl2, the button bUL is enabled,
// and the window reports an unsaved copy.
bool PageGuards::uploadPendingOnDataPage() const
{
    // A copy just downloaded, or one the server holds as it is, loses nothing when the user leaves.
    const auto* bUL = m_window.dataTab().bUL();
    return PageControl2->currentWidget()
        && PageControl2->currentWidget()->objectName() == QLatin1String(kDataPage) && bUL && bUL->isEnabled()
        && m_window.hasUnsavedCopy();
}

// Only ever sets allowChange to false, so the caller must start with true.
void PageGuards::PageControl2Changing(bool& allowChange)
{
    if (uploadPendingOnDataPage()) {
        m_window.prompts().message(QString::fromUtf16(kUploadFirst));
        allowChange = false;
    }
}

// Leaving the main page would hide the data page as well, so the same condition decides.
void PageGuards::PageControl1Changing(bool& allowChange)
{
    PageControl2Changing(allowChange);
}

// Only predicts from the input what the tabs would do with it; nothing is changed here.
bool PageGuards::changesPage(QTabWidget& pages, QObject* watched, QEvent* event) const
{
    QTabBar* tabs = pages.tabBar();
    if (watched == tabs) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // tabAt gives -1 beside the tabs. A click there or on the current tab changes no page,
            // so it passes without a message.
            const int tab = tabs->tabAt(mouse->position().toPoint());
            return mouse->button() == Qt::LeftButton && tab >= 0 && tab != tabs->currentIndex();
        }
        // Direction and position are not looked at: a turn of the wheel at the first or last tab
        // counts as a change too.
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
        }
        default:
            return false;
        }
    }
    if (watched == &pages && event->type() == QEvent::KeyPress) {
        const auto* keys = static_cast<QKeyEvent*>(event);
        const int key = keys->key();
        // Ctrl+Shift+Tab arrives as Key_Backtab, so it is listed beside Key_Tab.
        return (keys->modifiers() & Qt::ControlModifier)
            && (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp
                || key == Qt::Key_PageDown);
    }
    return false;
}

bool PageGuards::eventFilter(QObject* watched, QEvent* event)
{
    // Only input changes a page; other events also come while the window takes its page
    // controls apart, when asking them for their tab bars is no longer safe.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    bool allowChange = true;
    // The watched objects of the two controls differ, so at most one branch applies and the
    // message is shown once.
    if (changesPage(*PageControl2, watched, event))
        PageControl2Changing(allowChange);
    else if (changesPage(*PageControl1, watched, event))
        PageControl1Changing(allowChange);
    if (!allowChange) {
        // Returning true keeps the event from the tabs. It is accepted as well because Qt offers
        // an ignored key or wheel event to the parent widget next.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
