// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The order of the data list by a column header: a signed sort key (0: no order; k > 0 column
// k - 1 ascending, k < 0 descending) and the comparison of two rows. The two counts compare as
// numbers (9 before 10), every other column as text.

#include <QStringList>

class QCollator;

namespace datalist {

// The key after a click on column (0-based): the same column turns the direction round, another
// one sorts by it ascending.
int nextSortKey(int sortKey, int column);

// < 0, 0 or > 0 as row a sorts before, with or after row b under the key; rows are their column
// texts. The collator decides the order of two texts.
int compareRows(const QStringList& a, const QStringList& b, int sortKey, const QCollator& collator);

// Two texts of the access count column: numbers by value; an empty count (not fetched) or one that
// is no number before every number, those among themselves by the collator.
int compareCounts(const QString& a, const QString& b, const QCollator& collator);

} // namespace datalist
