// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/widgets/current_row.h"

#include <QTreeWidget>

namespace widgets {

QTreeWidgetItem* currentRow(const QTreeWidget& list)
{
    // The selection comes in the order of selecting, not of display.
    QTreeWidgetItem* first = nullptr;
    int firstIndex = -1;
    for (QTreeWidgetItem* item : list.selectedItems()) {
        const int index = list.indexOfTopLevelItem(item);
        if (index >= 0 && (firstIndex < 0 || index < firstIndex)) {
            first = item;
            firstIndex = index;
        }
    }
    return first;
}

} // namespace widgets
