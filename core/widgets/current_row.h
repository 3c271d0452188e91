// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

class QAbstractItemView;

namespace widgets {

// The row a list's commands work on: the first selected one in display order, or -1 when
// nothing is selected.
int currentRow(const QAbstractItemView& list);

// Makes the row the only selected one and the current one.
void selectOnly(QAbstractItemView& list, int row);

} // namespace widgets
