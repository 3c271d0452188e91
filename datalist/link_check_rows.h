// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Everything the link check reads from and writes to the rows of LvKanri, in one place: the
// short URL and target of a row, its mark, colour and tooltip.

#include "datalist/link_rules/link_verdict.h"

#include <QString>

#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace datalist {

struct CheckRow
{
    QTreeWidgetItem* item = nullptr;
    QString shortUrl;
    QString target;
};

// Every row in display order, its mark, colour and tooltip of the last check taken away.
std::vector<CheckRow> rowsToCheck(QTreeWidget& list);

// Shows the verdict on the row: "リンク切れ" in the mark column and the whole row red when
// broken, the whole row orange when worth a look (the mark column keeps its one meaning).
void showVerdict(QTreeWidgetItem& row, linkcheck::Verdict shown);

// The tooltip of a row, asked for when the mouse rests on it: tooltipOf(short URL, target) gives
// its text, "" for none. Asked, not stored on every row, so that a check of many rows costs
// nothing for it and a downloaded list shows the last check at once.
void showTooltipsOf(
    QTreeWidget& list, std::function<QString(const QString& shortUrl, const QString& target)> tooltipOf);

// The row of that short URL, or null.
QTreeWidgetItem* rowOfShortUrl(const QTreeWidget& list, const QString& shortUrl);

// Brings the first row that shows a mark into view.
void scrollToFirstMark(QTreeWidget& list, const std::vector<CheckRow>& rows);

} // namespace datalist
