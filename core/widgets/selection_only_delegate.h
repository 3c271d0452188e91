// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QStyledItemDelegate>

// Draws a row as selected only when it is: the style's focus mark of the current row (a pale
// fill in the Fusion style) is left out for rows that are not selected, since every operation
// of a list acts on its selection and a current row that looks selected would claim otherwise.
class SelectionOnlyDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectionOnlyDelegate)

public:
    explicit SelectionOnlyDelegate(QObject* parent);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
