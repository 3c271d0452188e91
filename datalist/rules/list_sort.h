// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The order of the data list by a column header: a signed sort key (0: no order; k > 0 column
// k - 1 ascending, k < 0 descending). The two counts (the access count and people's visits) order
// as numbers (9 before 10), an empty count or one that is no number before every number and those
// among themselves as text; every other column as text. The collator decides the order of two
// texts; rows equal under the key keep their order.

#include "core/shared/kanri_row_data.h"

#include <vector>

class QCollator;

namespace datalist {

// The key after a click on column (0-based): the same column turns the direction round, another
// one sorts by it ascending.
int nextSortKey(int sortKey, int column);

// The rows' new order under the key: position i gets the row at order[i]. Each row's sort key is
// made once, so a long list costs n log n comparisons of ready keys.
std::vector<int> sortedOrder(const std::vector<KanriRow>& rows, int sortKey, const QCollator& collator);

} // namespace datalist
