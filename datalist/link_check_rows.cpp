// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_check_rows.h"

#include "datalist/rules/kanri_columns.h"

#include <QColor>
#include <QTreeWidget>

namespace datalist {

namespace {

const char16_t kBrokenMark[] = u"リンク切れ";

// Orange reads apart from the red of a broken row on the light list.
const QColor kSuspectColour(0xC0, 0x60, 0x00);

void paintRow(QTreeWidgetItem& row, const QVariant& colour, const QString& tooltip)
{
    for (int column = 0; column < kKanriColumnCount; ++column) {
        row.setData(column, Qt::ForegroundRole, colour);
        row.setToolTip(column, tooltip);
    }
}

} // namespace

std::vector<CheckRow> rowsToCheck(QTreeWidget& list)
{
    std::vector<CheckRow> rows;
    rows.reserve(static_cast<std::size_t>(list.topLevelItemCount()));
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list.topLevelItem(i);
        row->setText(kLinkMarkColumn, QString());
        paintRow(*row, QVariant(), QString());
        rows.push_back({ row, row->text(kShortUrlColumn), row->text(kTargetUrlColumn) });
    }
    return rows;
}

void showVerdict(QTreeWidgetItem& row, linkcheck::Verdict shown, const QString& tooltip)
{
    using linkcheck::Verdict;
    row.setText(kLinkMarkColumn, shown == Verdict::Broken ? QString::fromUtf16(kBrokenMark) : QString());
    const QVariant colour = shown == Verdict::Broken ? QVariant(QColor(Qt::red))
        : shown == Verdict::Suspect                  ? QVariant(kSuspectColour)
                                                     : QVariant();
    paintRow(row, colour, tooltip);
}

QTreeWidgetItem* rowOfShortUrl(const QTreeWidget& list, const QString& shortUrl)
{
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (list.topLevelItem(i)->text(kShortUrlColumn) == shortUrl)
            return list.topLevelItem(i);
    return nullptr;
}

void scrollToFirstMark(QTreeWidget& list, const std::vector<CheckRow>& rows)
{
    for (const CheckRow& row : rows) {
        if (!row.item->text(kLinkMarkColumn).isEmpty()) {
            list.scrollToItem(row.item);
            return;
        }
    }
}

} // namespace datalist
