// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>

class TfrmDouji;
class TfrmMain;

// The main window's button "短縮URL同時生成": opens the three-way dialog modally. The window and
// the dialog outlive it.
class ThreeWayButton final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThreeWayButton)

public:
    ThreeWayButton(TfrmMain& window, TfrmDouji& dialog);
    ~ThreeWayButton() override;

public slots:
    void SpeedButton11Click();

private:
    TfrmDouji& frmDouji;
};
