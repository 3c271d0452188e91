// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/list_sort.h"

#include <QCollator>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <numeric>
#include <thread>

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

// Rows whose keys one thread makes; below it, more threads cost more than they save.
constexpr std::size_t kRowsPerThread = 5000;
constexpr unsigned kMostThreads = 8;

// The keys of the column's texts. The collator's key is the dear part of a long list's sort, so
// the rows are shared out among threads, each with a collator of its own of the same settings.
std::vector<SortKey> keysOf(const std::vector<KanriRow>& rows, int column, const QCollator& collator)
{
    const bool isCount = column == kAccessCountColumn || column == kHumanCountColumn;
    const unsigned threads = static_cast<unsigned>(std::clamp<std::size_t>(rows.size() / kRowsPerThread, 1,
        std::min(kMostThreads, std::max(1U, std::thread::hardware_concurrency()))));
    std::vector<std::vector<SortKey>> parts(threads);
    const std::size_t share = (rows.size() + threads - 1) / threads;
    const auto makePart = [&](unsigned part, const QCollator& own) {
        const std::size_t first = part * share;
        const std::size_t end = std::min(rows.size(), first + share);
        parts[part].reserve(end > first ? end - first : 0);
        for (std::size_t i = first; i < end; ++i)
            parts[part].push_back(keyOf(cellText(rows[i], column), isCount, own));
    };
    std::vector<std::thread> workers;
    for (unsigned part = 1; part < threads; ++part)
        workers.emplace_back([&, part] {
            QCollator own(collator.locale());
            own.setCaseSensitivity(collator.caseSensitivity());
            own.setNumericMode(collator.numericMode());
            own.setIgnorePunctuation(collator.ignorePunctuation());
            makePart(part, own);
        });
    makePart(0, collator);
    for (std::thread& worker : workers)
        worker.join();
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    for (std::vector<SortKey>& part : parts)
        std::move(part.begin(), part.end(), std::back_inserter(keys));
    return keys;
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
    if (sortKey == 0 || column >= kShownColumnCount)
        return order;
    const std::vector<SortKey> keys = keysOf(rows, column, collator);
    const bool ascending = sortKey > 0;
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](int a, int b) {
        const int compared
            = compareKeys(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]);
        return ascending ? compared < 0 : compared > 0;
    });
    return order;
}

} // namespace datalist
