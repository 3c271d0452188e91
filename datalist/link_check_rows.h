// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Everything the link check reads from and writes to the rows of LvKanri, in one place: the
// short URL and target of a row, its mark, colour and tooltip.

#include "datalist/link_rules/link_verdict.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QTreeView;

namespace datalist {

class KanriModel;

struct CheckRow
{
    int index = -1; // the row's place in the list, which stays still while a check runs
    QString shortUrl;
    QString target;
};

// Every row in display order, the marks of the last check taken away.
std::vector<CheckRow> rowsToCheck(KanriModel& rows);

// Shows the verdict on the row: "リンク切れ" in the mark column (the model paints such a row
// red); a row worth a look is repainted, its tint coming from the check (suspectColour()).
void showVerdict(KanriModel& rows, int index, linkcheck::Verdict shown);

// The colour of a row worth a look.
QVariant suspectColour();

// The tooltip of a row, asked for when the mouse rests on it: tooltipOf(short URL, target) gives
// its text, "" for none. Asked, not stored on every row, so that a check of many rows costs
// nothing for it and a downloaded list shows the last check at once.
void showTooltipsOf(QTreeView& list, const KanriModel& rows,
    std::function<QString(const QString& shortUrl, const QString& target)> tooltipOf);

// The row of that short URL, or -1.
int rowOfShortUrl(const KanriModel& rows, const QString& shortUrl);

// Brings the first row that shows a mark into view.
void scrollToFirstMark(QTreeView& list, const KanriModel& rows);

} // namespace datalist
