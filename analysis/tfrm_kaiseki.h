// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmKaiseki;
}

// Hourly access graph of one short URL; its own work fills it.
// Created once at start-up and kept for the whole run.
class TfrmKaiseki final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmKaiseki)

public:
    explicit TfrmKaiseki(QWidget* parent = nullptr);
    ~TfrmKaiseki() override;

private:
    std::unique_ptr<Ui::TfrmKaiseki> ui;
};
