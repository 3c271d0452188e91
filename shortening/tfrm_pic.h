// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmPIC;
}

// Picture choice for the image tag; its own work fills it.
// Created once at start-up and kept for the whole run.
class TfrmPIC final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPIC)

public:
    explicit TfrmPIC(QWidget* parent = nullptr);
    ~TfrmPIC() override;

private:
    std::unique_ptr<Ui::TfrmPIC> ui;
};
