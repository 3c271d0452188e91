// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/tfrm_sub2.h"

#include "ui_tfrm_sub2.h"

TfrmSub2::TfrmSub2(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmSub2>())
{
    ui->setupUi(this);
}

TfrmSub2::~TfrmSub2() = default;
