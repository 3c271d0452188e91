// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The rows of the data list LvKanri as the data page's tools see them.

class QTreeWidget;
class QTreeWidgetItem;

namespace datalist {

// The seven columns of LvKanri.
enum KanriColumn : int
{
    kShortUrlColumn = 0,
    kTargetUrlColumn = 1,
    kAccessCountColumn = 2,
    kCategoryColumn = 3,
    kMemoColumn = 4,
    kTimestampColumn = 5,
    kLinkMarkColumn = 6,
    kKanriColumnCount = 7,
};

// The first selected row in display order, or null when nothing is selected.
QTreeWidgetItem* currentRow(const QTreeWidget& list);

} // namespace datalist
