// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/widgets/caption_colour.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

// Recolours a button's caption through a copy of its palette, changing the active and inactive
// groups but not the disabled one.
void setCaptionColour(QWidget& button, const QColor& colour)
{
    QPalette palette = button.palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    button.setPalette(palette);
}
