// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/analysis/row_menu_driver.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace row_menu_test {

namespace {

// Right-clicks the row and runs `inMenu` with the menu that opens (null when none does within
// a second).
void withRowMenu(QTreeView& list, int row, const std::function<void(QMenu*)>& inMenu)
{
    const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
    bool done = false;
    int waited = 0;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, &list, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu && ++waited < 200)
            return;
        watch.stop();
        done = true;
        inMenu(menu);
    });
    watch.start();
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, at);
    // Where the platform makes no context-menu event of the click, send the one it would.
    if (!done) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
    }
    if (!done)
        inMenu(nullptr);
}

} // namespace

bool chooseFromRowMenu(QTreeView& list, int row, const QString& entry)
{
    bool chosen = false;
    withRowMenu(list, row, [&](QMenu* menu) {
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (action->text() == entry && action->isEnabled()) {
                chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        menu->close();
    });
    return chosen;
}

QStringList rowMenuEntries(QTreeView& list, int row)
{
    QStringList entries;
    withRowMenu(list, row, [&](QMenu* menu) {
        if (!menu)
            return;
        for (const QAction* action : menu->actions())
            entries << action->text();
        menu->close();
    });
    return entries;
}

} // namespace row_menu_test
