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
    // A column whose texts differ only at their ends (short URLs after a common script URL) is
    // elided on the left so its rows stay apart.
    SelectionOnlyDelegate(QObject* parent, Qt::TextElideMode elideMode);

    Qt::TextElideMode elideMode() const { return m_elideMode; }

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
};
