// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/three_way_button.h"

#include "core/main_window/tfrm_main.h"
#include "shortening/tfrm_douji.h"

#include <QPushButton>

// A click on the main window's button runs the three-way dialog through exec(), which returns once
// it is closed; the window owns this object as its QObject parent.
ThreeWayButton::ThreeWayButton(TfrmMain& window, TfrmDouji& dialog)
    : QObject(&window)
    , frmDouji(dialog)
{
    connect(window.SpeedButton11(), &QPushButton::clicked, this, &ThreeWayButton::SpeedButton11Click);
}

ThreeWayButton::~ThreeWayButton() = default;

void ThreeWayButton::SpeedButton11Click()
{
    frmDouji.exec();
}
