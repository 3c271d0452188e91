// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/list_search.h"

#include <algorithm>

namespace datalist {

bool rowMatches(const KanriTexts& columns, const QString& term)
{
    if (term.isEmpty())
        return false;
    return std::any_of(columns.begin(), columns.end(),
        [&term](const QString& text) { return text.contains(term, Qt::CaseSensitive); });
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
    for (int row = from; row >= 0 && row < count; row += step) {
        if (rowMatches(rows[static_cast<std::size_t>(row)].texts, term)) {
            result.found = row;
            break;
        }
    }
    return result;
}

} // namespace datalist
