// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/tfrm_ebooks.h"

#include "ui_tfrm_ebooks.h"

TfrmEbooks::TfrmEbooks(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmEbooks>())
{
    ui->setupUi(this);
}

TfrmEbooks::~TfrmEbooks() = default;
