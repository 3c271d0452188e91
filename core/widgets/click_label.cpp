// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/widgets/click_label.h"

#include <QMouseEvent>

// Turns mouse events into clicked and doubleClicked. A click needs a left press and a left release
// inside the label, and two flags carry that state between events.
ClickLabel::ClickLabel(QWidget* parent)
    : QLabel(parent)
{ }

ClickLabel::~ClickLabel() = default;

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed && event->button() == Qt::LeftButton;
    m_pressed = false;
    // The release that ends a double click is not a second click.
    const bool endsDoubleClick = m_inDoubleClick;
    m_inDoubleClick = false;
    QLabel::mouseReleaseEvent(event);
    if (wasPressed && !endsDoubleClick && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        // The base handler has just called mousePressEvent, which set m_pressed again, so this
        // flag is what keeps the coming release from counting as a click.
        m_inDoubleClick = true;
        emit doubleClicked();
    }
}
