// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/widgets/current_row.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace widgets {

int currentRow(const QAbstractItemView& list)
{
    const QItemSelectionModel* selection = list.selectionModel();
    if (!selection)
        return -1;
    // The selection comes as ranges in the order of selecting, not of display.
    int first = -1;
    for (const QItemSelectionRange& range : selection->selection())
        if (range.isValid() && (first < 0 || range.top() < first))
            first = range.top();
    return first;
}

void selectOnly(QAbstractItemView& list, int row)
{
    const QModelIndex index = list.model() ? list.model()->index(row, 0) : QModelIndex();
    if (!index.isValid())
        return;
    list.selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace widgets
