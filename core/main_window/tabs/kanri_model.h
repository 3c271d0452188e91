// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "core/shared/kanri_row_data.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <functional>
#include <thread>
#include <vector>

namespace datalist {

// The rows of the data list LvKanri as plain data, in display order, and the view's model over
// them: the columns' captions, the count right-aligned, a row marked broken by the link check in
// red. Every tool of the data page reads and writes the rows here; a change of many rows reaches
// the view as one signal.
class KanriModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KanriModel)

public:
    explicit KanriModel(QObject* parent = nullptr);
    ~KanriModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    int count() const { return static_cast<int>(m_rows.size()); }
    const std::vector<KanriRow>& rows() const { return m_rows; }
    const KanriRow& row(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
    const QString& text(int index, int column) const;

    // The whole list replaced (a download); its memory goes back with the old rows.
    void setRows(std::vector<KanriRow> rows);
    void clear();
    void appendRow(KanriRow row);
    void setRow(int index, KanriRow row);
    void setText(int index, int column, const QString& text);
    // One text per row for the column, in row order: one change for the whole list.
    void setColumn(int column, std::vector<QString> texts);
    // The rows in a new order: position i gets the row that was at order[i]. Selection and
    // current row stay with their rows.
    void reorder(const std::vector<int>& order);
    // The row at from moved to position to (both valid positions).
    void moveRow(int from, int to);

    // The column of people's visits (kHumanCountColumn) appears with its caption and tooltip, once
    // the first counts with them are in.
    void showHumanCounts(const QString& caption, const QString& tip);
    bool humanCountsShown() const { return !m_humanCaption.isEmpty(); }

    // A mark on the short URL of the rows marked() picks (e.g. rows with redirect rules): the icon
    // and the tooltip; asked when a row is painted. The column is painted again.
    void setShortUrlMark(std::function<bool(const KanriRow&)> marked, QIcon icon, QString tip);

    // The colour of rows the link mark does not paint red, e.g. rows worth a look; asked when a
    // row is painted, so that it follows its row through sorts and moves.
    void setRowTint(std::function<QVariant(const KanriRow&)> tint);
    // The whole row painted again (its tint changed).
    void repaintRow(int index);

private:
    // A long list's rows are freed on a thread of their own, so that the window goes on meanwhile.
    void dispose(std::vector<KanriRow> rows);

    std::vector<KanriRow> m_rows;
    std::function<QVariant(const KanriRow&)> m_tint;
    std::function<bool(const KanriRow&)> m_marked;
    QIcon m_markIcon;
    QString m_markTip;
    QString m_humanCaption;
    QString m_humanTip;
    std::thread m_disposer;
};

// The allocator keeps the pages of freed small blocks for later use. After a long list or the
// work on one is gone, they go back to the system, so that the program's size follows the list.
void returnFreedMemory();
// A list this long leaves megabytes of freed small blocks behind.
inline constexpr std::size_t kLongList = 10000;

} // namespace datalist
