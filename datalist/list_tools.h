// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>
#include <QStringList>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TfrmMain;

namespace datalist {
enum class SearchKind;
}

// The tools of the data page that work on the rows of LvKanri alone: the sort by a column
// header, the three searches, the CSV save and the copy button. Attaches its handlers to the
// main window's controls; the window outlives it.
class ListTools final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListTools)

public:
    explicit ListTools(TfrmMain& window);
    ~ListTools() override;

    // 0: no order; k: column |k| - 1, ascending for k > 0. Kept across downloads.
    int sortKey() const { return m_sortKey; }
    // The link check keeps the order still while it runs.
    void setSortingAllowed(bool allowed);

    // Every column text of every row, in display order.
    static std::vector<QStringList> rowTexts(const QTreeWidget& list);

public slots:
    void LvKanriColumnClick(int column);
    void bKensakuClick();
    void bNkensakuClick();
    void bPkensakuClick();
    void bSaveClick();
    void SpeedButton6Click();

private:
    // The comparison of the list's sort under the present key.
    bool LvKanriCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b) const;
    void search(datalist::SearchKind kind);

    TfrmMain& m_window;
    QTreeWidget* LvKanri = nullptr;
    int m_sortKey = 0;
};
