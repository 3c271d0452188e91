// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/tfrm_kaiseki.h"

#include "ui_tfrm_kaiseki.h"

TfrmKaiseki::TfrmKaiseki(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmKaiseki>())
{
    ui->setupUi(this);
}

TfrmKaiseki::~TfrmKaiseki() = default;
