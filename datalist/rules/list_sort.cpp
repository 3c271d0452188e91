// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/list_sort.h"

#include <QCollator>

#include <cstdlib>

namespace datalist {

int nextSortKey(int sortKey, int column)
{
    if (std::abs(sortKey) == column + 1)
        return -sortKey;
    return column + 1;
}

int compareRows(const QStringList& a, const QStringList& b, int sortKey, const QCollator& collator)
{
    if (sortKey == 0)
        return 0;
    const int column = std::abs(sortKey) - 1;
    const int order = collator.compare(a.value(column), b.value(column));
    return sortKey < 0 ? -order : order;
}

} // namespace datalist
