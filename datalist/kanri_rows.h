// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The rows of the data list LvKanri as the data page and its tools see them: the columns
// (datalist/rules/kanri_columns.h), items made from a KanriRow and read back into one, so that
// every tool keeps what a row carries besides its texts, and the current row.

#include "core/widgets/current_row.h"
#include "datalist/rules/kanri_columns.h"
#include "datalist/rules/kanri_row.h"

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

namespace datalist {

// An item of the row (the count column right-aligned), not yet in a view.
QTreeWidgetItem* newKanriItem(const KanriRow& row);
KanriRow kanriRowOf(const QTreeWidgetItem& item);
// Copies texts and stored bytes of a row into an existing item.
void setKanriRow(QTreeWidgetItem& item, const KanriRow& row);

// Every row in display order.
QList<QTreeWidgetItem*> kanriItems(const QTreeWidget& list);

// The first selected row in display order, or null when nothing is selected.
using widgets::currentRow;

} // namespace datalist
