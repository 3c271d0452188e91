// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "shortening/qr/qr_code.h"

#include <QWidget>

// Shows a QR code as large as the widget allows, every module the same whole number of pixels,
// so that the code stays sharp at any size.
class QrView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrView)

public:
    explicit QrView(QWidget* parent = nullptr);
    ~QrView() override;

    void setMatrix(const qr::QrMatrix& matrix);
    void clear();
    // Pixels per module as last painted; 0 with no code.
    int modulePixels() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qr::QrMatrix m_matrix;
};
