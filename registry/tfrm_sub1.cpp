// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "registry/tfrm_sub1.h"
#include "ui_tfrm_sub1.h"

TfrmSub1::TfrmSub1(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmSub1>())
{
    ui->setupUi(this);
}

TfrmSub1::~TfrmSub1() = default;
