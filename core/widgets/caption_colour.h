// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

class QColor;
class QWidget;

// Gives a button a coloured caption; disabled, it keeps the usual grey.
void setCaptionColour(QWidget& button, const QColor& colour);
