// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The columns of the data list view LvKanri, in one place for every tool of the data page.
// Column 0 is the item's caption, the others its sub-items.

#include <QString>

#include <array>

namespace datalist {

enum KanriColumn : int
{
    kShortUrlColumn = 0, // "短縮URL": the script URL followed by the short string
    kTargetUrlColumn = 1, // "転送先URL"
    kAccessCountColumn = 2, // "アクセス数": empty until the counts are in
    kCategoryColumn = 3, // "カテゴリ"
    kMemoColumn = 4, // "備考"
    kTimestampColumn = 5, // "タイムスタンプ"
    kLinkMarkColumn = 6, // "リンク切れ": empty or "リンク切れ"
    kKanriColumnCount = 7,
    // Shown beside "アクセス数": the visits of people. Not part of the list's lines, so after
    // the stored columns.
    kHumanCountColumn = kKanriColumnCount,
    kShownColumnCount = kKanriColumnCount + 1,
};

// The displayed values of one row, in column order.
using KanriTexts = std::array<QString, kKanriColumnCount>;

} // namespace datalist
