// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/qr/qr_code_button.h"

#include "core/main_window/tabs/shorten_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/widgets/cb_edit_ex.h"
#include "shortening/qr/qr_code_dialog.h"

#include <QToolButton>

// Ties the QR button to the short URL field of the shortening tab. The constructor takes both
// widgets from the window, so that tab must already exist; a click hands the field's current text
// to the dialog.
QrCodeButton::QrCodeButton(TfrmMain& window, QrCodeDialog& dialog)
    : QObject(&window)
    , m_dialog(dialog)
    , eTinyURL(window.shortenTab().eTinyURL())
    , bQRCode(window.shortenTab().bQRCode())
{
    const auto follow = [this](const QString& text) {
        bQRCode->setEnabled(!text.isEmpty());
    };
    // textChanged reports later edits only, so text already present is applied here.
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
