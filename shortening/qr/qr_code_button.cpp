// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/qr/qr_code_button.h"

#include "core/main_window/tfrm_main.h"
#include "platform/window_control.h"
#include "shortening/qr/qr_code.h"
#include "shortening/qr/qr_code_dialog.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using ui::windowControl;

namespace {

// The row of boxes that holds the widget, to put a neighbour beside it.
QBoxLayout* rowOf(const QWidget& window, QWidget* widget)
{
    for (QBoxLayout* layout : window.findChildren<QBoxLayout*>())
        if (layout->indexOf(widget) >= 0)
            return layout;
    return nullptr;
}

} // namespace

QrCodeButton::QrCodeButton(TfrmMain& window, QrCodeDialog& dialog)
    : QObject(&window)
    , m_dialog(dialog)
    , eTinyURL(ui::windowControl<QLineEdit>(window, "eTinyURL"))
{
    auto* bCopy = ui::windowControl<QPushButton>(window, "bCopy");
    bQRCode = new QToolButton(bCopy->parentWidget());
    bQRCode->setObjectName(QStringLiteral("bQRCode"));
    bQRCode->setText(QStringLiteral("QR"));
    bQRCode->setToolTip(qr::kCaption.toString());
    bQRCode->setFixedHeight(bCopy->sizeHint().height());
    if (QBoxLayout* row = rowOf(window, bCopy))
        row->insertWidget(row->indexOf(bCopy) + 1, bQRCode);

    const auto follow = [this](const QString& text) {
        bQRCode->setEnabled(!text.isEmpty());
    };
    follow(eTinyURL->text());
    connect(eTinyURL, &QLineEdit::textChanged, this, follow);
    connect(bQRCode, &QToolButton::clicked, this, &QrCodeButton::bQRCodeClick);
}

QrCodeButton::~QrCodeButton() = default;

void QrCodeButton::bQRCodeClick()
{
    const QString shortUrl = eTinyURL->text();
    if (!shortUrl.isEmpty())
        m_dialog.showCode(shortUrl);
}
