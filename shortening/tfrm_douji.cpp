// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/tfrm_douji.h"

#include "ui_tfrm_douji.h"

TfrmDouji::TfrmDouji(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmDouji>())
{
    ui->setupUi(this);
}

TfrmDouji::~TfrmDouji() = default;
