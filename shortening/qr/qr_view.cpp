// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/qr/qr_view.h"

#include <QPainter>

#include <algorithm>

// Paints a QR matrix centred in the widget. setMatrix and clear only store the matrix and schedule
// a repaint; paintEvent works out the scale afresh each time, so a resize needs no stored state.
QrView::QrView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QrView::~QrView() = default;

void QrView::setMatrix(const qr::QrMatrix& matrix)
{
    m_matrix = matrix;
    update();
}

void QrView::clear()
{
    m_matrix = {};
    update();
}

int QrView::modulePixels() const
{
    if (m_matrix.size == 0)
        return 0;
    // Integer division rounds down: 21 modules are 29 with the quiet zone, so 264 pixels give 9
    // per module, 261 in all. The lower bound of 1 keeps 0 free to mean no code.
    return std::max(1, std::min(width(), height()) / m_matrix.sideWithQuietZone());
}

QSize QrView::sizeHint() const
{
    return { 264, 264 };
}

void QrView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const int pixels = modulePixels();
    if (pixels == 0)
        return;
    const int side = m_matrix.sideWithQuietZone() * pixels;
    const QPoint origin((width() - side) / 2, (height() - side) / 2);
    painter.fillRect(QRect(origin, QSize(side, side)), Qt::white);
    const QPoint first = origin + QPoint(qr::kQuietZone * pixels, qr::kQuietZone * pixels);
    for (int y = 0; y < m_matrix.size; ++y)
        for (int x = 0; x < m_matrix.size; ++x)
            if (m_matrix.isDark(x, y))
                painter.fillRect(first.x() + x * pixels, first.y() + y * pixels, pixels, pixels, Qt::black);
}
