// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSub2;
}

// Editing of one short-URL entry; its own work fills it.
// Created once at start-up and kept for the whole run.
class TfrmSub2 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSub2)

public:
    explicit TfrmSub2(QWidget* parent = nullptr);
    ~TfrmSub2() override;

private:
    std::unique_ptr<Ui::TfrmSub2> ui;
};
