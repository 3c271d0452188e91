// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmDouji;
}

// Three short URLs for one long URL; its own work fills it.
// Created once at start-up and kept for the whole run.
class TfrmDouji final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDouji)

public:
    explicit TfrmDouji(QWidget* parent = nullptr);
    ~TfrmDouji() override;

private:
    std::unique_ptr<Ui::TfrmDouji> ui;
};
