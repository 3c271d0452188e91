// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/list_sort.h"

#include "datalist/rules/kanri_columns.h"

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
    const bool count = column == kAccessCountColumn || column == kHumanCountColumn;
    const int order = count ? compareCounts(a.value(column), b.value(column), collator)
                            : collator.compare(a.value(column), b.value(column));
    return sortKey < 0 ? -order : order;
}

int compareCounts(const QString& a, const QString& b, const QCollator& collator)
{
    bool aIsNumber = false;
    bool bIsNumber = false;
    const qulonglong aCount = a.trimmed().toULongLong(&aIsNumber);
    const qulonglong bCount = b.trimmed().toULongLong(&bIsNumber);
    if (aIsNumber && bIsNumber)
        return aCount < bCount ? -1 : (aCount > bCount ? 1 : 0);
    // A count not fetched (empty) or not a number comes before every number.
    if (aIsNumber != bIsNumber)
        return aIsNumber ? 1 : -1;
    return collator.compare(a, b);
}

} // namespace datalist
