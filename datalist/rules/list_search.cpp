// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/list_search.h"

#include <QStringMatcher>

#include <algorithm>
#include <thread>

namespace datalist {

namespace {

// The term's skip table is made once for the whole list, not once per text.
bool matches(const KanriTexts& columns, const QStringMatcher& term)
{
    return std::any_of(
        columns.begin(), columns.end(), [&term](const QString& text) { return term.indexIn(text) >= 0; });
}

// Rows one thread looks through at least; a shorter search runs alone.
constexpr int kRowsPerThread = 8000;
constexpr unsigned kMostThreads = 8;

// The first matching row of the steps rows from `from` on in the direction of step (+1 or -1),
// or -1. A long list is cut into blocks in that order, looked through side by side; the first
// block with a match gives the row.
int firstMatch(const std::vector<KanriRow>& rows, const QStringMatcher& term, int from, int steps, int step)
{
    const auto lookThrough = [&](int first, int length) {
        for (int i = 0, row = first; i < length; ++i, row += step)
            if (matches(rows[static_cast<std::size_t>(row)].texts, term))
                return row;
        return -1;
    };
    const unsigned threads = static_cast<unsigned>(std::clamp(steps / kRowsPerThread, 1,
        static_cast<int>(std::min(kMostThreads, std::max(1U, std::thread::hardware_concurrency())))));
    if (threads == 1)
        return lookThrough(from, steps);
    const int block = (steps + static_cast<int>(threads) - 1) / static_cast<int>(threads);
    std::vector<int> found(threads, -1);
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i) {
        const int offset = static_cast<int>(i) * block;
        workers.emplace_back([&, i, offset] {
            found[i] = lookThrough(from + offset * step, std::max(0, std::min(block, steps - offset)));
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    for (const int row : found)
        if (row >= 0)
            return row;
    return -1;
}

} // namespace

bool rowMatches(const KanriTexts& columns, const QString& term)
{
    return !term.isEmpty() && matches(columns, QStringMatcher(term, Qt::CaseSensitive));
}

SearchResult searchRows(const std::vector<KanriRow>& rows, const QString& term, SearchKind kind, int current)
{
    SearchResult result;
    const int count = static_cast<int>(rows.size());
    if (count == 0)
        return result;
    int from = 0;
    int step = 1;
    switch (kind) {
    case SearchKind::FromTop:
        break;
    case SearchKind::Next:
        from = current < 0 ? 0 : current + 1;
        break;
    case SearchKind::Previous:
        if (current < 0) {
            result.selectFirstRow = true;
            current = 0;
        }
        from = current - 1;
        step = -1;
        break;
    }
    if (term.isEmpty())
        return result;
    if (from < 0 || from >= count)
        return result;
    const int steps = step > 0 ? count - from : from + 1;
    result.found = firstMatch(rows, QStringMatcher(term, Qt::CaseSensitive), from, steps, step);
    return result;
}

} // namespace datalist
