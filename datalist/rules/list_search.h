// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The three searches of the data list: which rows they look at, in which direction, and which row
// they find. They never wrap around.

#include "core/shared/kanri_row_data.h"

#include <QString>

#include <vector>

namespace datalist {

enum class SearchKind
{
    FromTop, // "先頭から検索"
    Next, // "次を検索"
    Previous, // "前を検索"
};

// A row matches when the term occurs, case-sensitively, in any of its column texts; an empty term
// matches nothing.
bool rowMatches(const KanriTexts& columns, const QString& term);

struct SearchResult
{
    int found = -1; // the matching row, -1 for none
    // "前を検索" without a selection selects the first row before it looks.
    bool selectFirstRow = false;
};

// rows in display order, read where they are; current is the current row, -1 without a selection.
SearchResult searchRows(const std::vector<KanriRow>& rows, const QString& term, SearchKind kind, int current);

} // namespace datalist
