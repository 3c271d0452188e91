// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Everything the link check reads from and writes to the rows of LvKanri, in one place: the
// short URL and target of a row, its mark, colour and tooltip.

#include "datalist/link_rules/link_verdict.h"

#include <QString>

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
// broken, the whole row orange when worth a look (the mark column keeps its one meaning), and
// the tooltip on every column.
void showVerdict(QTreeWidgetItem& row, linkcheck::Verdict shown, const QString& tooltip);

// The row of that short URL, or null.
QTreeWidgetItem* rowOfShortUrl(const QTreeWidget& list, const QString& shortUrl);

// Brings the first row that shows a mark into view.
void scrollToFirstMark(QTreeWidget& list, const std::vector<CheckRow>& rows);

} // namespace datalist
