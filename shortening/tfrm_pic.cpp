// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/tfrm_pic.h"
#include "ui_tfrm_pic.h"

TfrmPIC::TfrmPIC(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmPIC>())
{
    ui->setupUi(this);
}

TfrmPIC::~TfrmPIC() = default;
