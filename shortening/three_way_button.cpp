// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/three_way_button.h"

#include "core/main_window/tfrm_main.h"
#include "platform/window_control.h"
#include "shortening/tfrm_douji.h"

#include <QAbstractButton>

ThreeWayButton::ThreeWayButton(TfrmMain& window, TfrmDouji& dialog)
    : QObject(&window)
    , frmDouji(dialog)
{
    connect(ui::windowControl<QAbstractButton>(window, "SpeedButton11"), &QAbstractButton::clicked, this,
        &ThreeWayButton::SpeedButton11Click);
}

ThreeWayButton::~ThreeWayButton() = default;

void ThreeWayButton::SpeedButton11Click()
{
    frmDouji.exec();
}
