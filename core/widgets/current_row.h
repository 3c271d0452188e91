// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

class QTreeWidget;
class QTreeWidgetItem;

namespace widgets {

// The row a list's commands work on: the first selected one in display order, or null when
// nothing is selected.
QTreeWidgetItem* currentRow(const QTreeWidget& list);

} // namespace widgets
