// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/widgets/selection_only_delegate.h"

// Paints items through a copy of the style option, in which paint drops the focus state of
// unselected ones before the base class draws.
SelectionOnlyDelegate::SelectionOnlyDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

SelectionOnlyDelegate::SelectionOnlyDelegate(QObject* parent, Qt::TextElideMode elideMode)
    : QStyledItemDelegate(parent)
    , m_elideMode(elideMode)
{ }

void SelectionOnlyDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    if (!(plain.state & QStyle::State_Selected))
        plain.state &= ~QStyle::State_HasFocus;
    // Overrides the view's own elide mode, even with the default right elision.
    plain.textElideMode = m_elideMode;
    QStyledItemDelegate::paint(painter, plain, index);
}
