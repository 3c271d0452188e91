// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>

class QTreeView;
class TfrmMain;

namespace datalist {
class KanriModel;
enum class SearchKind;
} // namespace datalist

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

public slots:
    void LvKanriColumnClick(int column);
    void bKensakuClick();
    void bNkensakuClick();
    void bPkensakuClick();
    void bSaveClick();
    void SpeedButton6Click();

private:
    void search(datalist::SearchKind kind);

    TfrmMain& m_window;
    QTreeView* LvKanri = nullptr;
    datalist::KanriModel& m_rows;
    int m_sortKey = 0;
};
