// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/datalist/list_window.h"

#include "core/files/server_list.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace list_test {

ListWindow::ListWindow()
{
    files::saveServerList(m_program.workFolder(),
        { ServerEntry { QStringLiteral("my:blog"), QStringLiteral("http://s.example/"), QStringLiteral("pw"),
            QString(), QString(), QString(), QString() } });
    m_program.open();
    list = find<QTreeWidget>("LvKanri");
    find<QTabWidget>("PageControl2")->setCurrentIndex(1);
    window().show();
    if (!QTest::qWaitForWindowExposed(&window()))
        qWarning("the main window was not shown");
}

ListWindow::~ListWindow() = default;

void ListWindow::download(const QList<Row>& rows)
{
    list->clear();
    for (const Row& row : rows) {
        const QString target
            = row.target.isEmpty() ? QStringLiteral("http://t.example/") + row.shortString : row.target;
        list->addTopLevelItem(
            new QTreeWidgetItem({ QStringLiteral("http://s.example/") + row.shortString, target, row.count,
                QStringLiteral("本"), row.memo, QStringLiteral("2026/03/07 10:00:00"), QString() }));
    }
}

QStringList ListWindow::column(int c) const
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(c);
    return texts;
}

void ListWindow::clickHeader(int column)
{
    QHeaderView* header = list->header();
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void ListWindow::select(int row)
{
    list->setCurrentItem(
        list->topLevelItem(row), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ListWindow::current() const
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.size() == 1 ? list->indexOfTopLevelItem(selected.first())
                                : -2 - static_cast<int>(selected.size());
}

void ListWindow::click(const char* button)
{
    QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
}

} // namespace list_test
