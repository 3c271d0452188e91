// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSub1;
}

// Registration and edit of a server; its own work fills it.
// Created once at start-up and kept for the whole run.
class TfrmSub1 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSub1)

public:
    explicit TfrmSub1(QWidget* parent = nullptr);
    ~TfrmSub1() override;

private:
    std::unique_ptr<Ui::TfrmSub1> ui;
};
