// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/datalist/list_window.h"

#include "core/files/server_list.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tabs/kanri_model.h"
#include "core/settings/settings_store.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace list_test {

// Fills and drives the main window's list for tests. The constructor saves the server list into
// the working folder first and only then opens the program, so the entry is there when it starts.
// It then looks up the view and its model, which download() fills directly, without a request. The
// other methods act on the view with mouse events or its selection model and read the outcome
// back. list and rows are plain pointers into the window that m_program holds.
ListWindow::ListWindow()
{
    files::saveServerList(m_program.workFolder(),
        { ServerEntry { QStringLiteral("my:blog"), QStringLiteral("http://s.example/"), QStringLiteral("pw"),
            QString(), QString(), QString(), QString() } });
    m_program.open();
    list = find<QTreeView>("LvKanri");
    rows = &window().dataTab().kanri();
    find<QTabWidget>("PageControl2")->setCurrentIndex(1);
    window().show();
    if (!QTest::qWaitForWindowExposed(&window()))
        qWarning("the main window was not shown");
}

ListWindow::~ListWindow() = default;

void ListWindow::download(const QList<Row>& given)
{
    std::vector<datalist::KanriRow> made;
    for (const Row& row : given) {
        const QString target
            = row.target.isEmpty() ? QStringLiteral("http://t.example/") + row.shortString : row.target;
        datalist::KanriRow added;
        added.texts = { QStringLiteral("http://s.example/") + row.shortString, target, row.count,
            QStringLiteral("本"), row.memo, QStringLiteral("2026/03/07 10:00:00"), QString() };
        made.push_back(std::move(added));
    }
    rows->setRows(std::move(made));
}

QStringList ListWindow::column(int c) const
{
    QStringList texts;
    for (int i = 0; i < rows->count(); ++i)
        texts << rows->text(i, c);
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
    // Rows widens the selection to the full row; selectedRows() in current() leaves out a row with
    // only some cells selected.
    list->selectionModel()->setCurrentIndex(
        rows->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ListWindow::current() const
{
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    // None selected gives -2 and three give -5, so a failed comparison also tells how many were
    // selected.
    return selected.size() == 1 ? selected.first().row() : -2 - static_cast<int>(selected.size());
}

void ListWindow::click(const char* button)
{
    QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton);
}

} // namespace list_test
