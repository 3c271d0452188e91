// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmEbooks;
}

// E-book choice of the link capture; its own work fills it.
// Created once at start-up and kept for the whole run.
class TfrmEbooks final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmEbooks)

public:
    explicit TfrmEbooks(QWidget* parent = nullptr);
    ~TfrmEbooks() override;

private:
    std::unique_ptr<Ui::TfrmEbooks> ui;
};
