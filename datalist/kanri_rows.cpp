// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/kanri_rows.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace datalist {

namespace {
// Where an item keeps the bytes behind a column's text (KanriRow::stored).
constexpr int kStoredRole = Qt::UserRole + 1;
} // namespace

// Overwrites the texts and stored bytes of all columns, so it serves new items and items already
// in a list alike.
void setKanriRow(QTreeWidgetItem& item, const KanriRow& row)
{
    for (int column = 0; column < kKanriColumnCount; ++column) {
        const auto index = static_cast<std::size_t>(column);
        item.setText(column, row.texts[index]);
        const std::optional<std::string>& stored = row.stored[index];
        // A column without stored bytes gets an invalid QVariant, which also clears bytes left
        // from an earlier row. A stored empty string remains a valid value, so the two stay
        // distinct.
        item.setData(column, kStoredRole, stored ? QVariant(QByteArray::fromStdString(*stored)) : QVariant());
    }
    item.setTextAlignment(kAccessCountColumn, Qt::AlignRight | Qt::AlignVCenter);
}

// The item has no parent yet: the caller owns it until a tree takes it.
QTreeWidgetItem* newKanriItem(const KanriRow& row)
{
    auto* item = new QTreeWidgetItem();
    setKanriRow(*item, row);
    return item;
}

// Reverses setKanriRow; the alignment is not part of the row.
KanriRow kanriRowOf(const QTreeWidgetItem& item)
{
    KanriRow row;
    for (int column = 0; column < kKanriColumnCount; ++column) {
        const auto index = static_cast<std::size_t>(column);
        row.texts[index] = item.text(column);
        const QVariant stored = item.data(column, kStoredRole);
        // Only a valid value fills the optional, otherwise it stays nullopt.
        if (stored.isValid())
            row.stored[index] = stored.toByteArray().toStdString();
    }
    return row;
}

// Lists the top-level items in their present order; the pointers still belong to the tree and
// dangle once it deletes an item.
QList<QTreeWidgetItem*> kanriItems(const QTreeWidget& list)
{
    QList<QTreeWidgetItem*> items;
    const int count = list.topLevelItemCount();
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.push_back(list.topLevelItem(i));
    return items;
}

} // namespace datalist
