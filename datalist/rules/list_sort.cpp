// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/list_sort.h"

#include <QCollator>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace datalist {

namespace {

// What one row sorts by: for the count column its value where it is a number; the collator's
// key of the text otherwise.
struct SortKey
{
    bool isNumber = false;
    qulonglong number = 0;
    QCollatorSortKey text;
};

int compareKeys(const SortKey& a, const SortKey& b)
{
    if (a.isNumber && b.isNumber)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    // A count not fetched (empty) or not a number comes before every number.
    if (a.isNumber != b.isNumber)
        return a.isNumber ? 1 : -1;
    return a.text.compare(b.text);
}

SortKey keyOf(const QString& text, bool isCount, const QCollator& collator)
{
    bool isNumber = false;
    const qulonglong number = isCount ? text.trimmed().toULongLong(&isNumber) : 0;
    // A number needs no text key; an empty one stands in.
    return { isNumber, number, collator.sortKey(isNumber ? QString() : text) };
}

} // namespace

int nextSortKey(int sortKey, int column)
{
    if (std::abs(sortKey) == column + 1)
        return -sortKey;
    return column + 1;
}

std::vector<int> sortedOrder(const std::vector<KanriRow>& rows, int sortKey, const QCollator& collator)
{
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    const int column = std::abs(sortKey) - 1;
    if (sortKey == 0 || column >= kKanriColumnCount)
        return order;
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (const KanriRow& row : rows)
        keys.push_back(
            keyOf(row.texts[static_cast<std::size_t>(column)], column == kAccessCountColumn, collator));
    const bool ascending = sortKey > 0;
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](int a, int b) {
        const int compared
            = compareKeys(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
        return ascending ? compared < 0 : compared > 0;
    });
    return order;
}

} // namespace datalist
