// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>

class QLineEdit;
class QToolButton;
class QrCodeDialog;
class TfrmMain;

// The small button "QR" beside the copy button of the short URL on the page "短縮処理": opens the
// dialog "QRコード" for the short URL shown. Enabled while there is one. The window and the
// dialog outlive it.
class QrCodeButton final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrCodeButton)

public:
    QrCodeButton(TfrmMain& window, QrCodeDialog& dialog);
    ~QrCodeButton() override;

public slots:
    void bQRCodeClick();

private:
    QrCodeDialog& m_dialog;
    QLineEdit* eTinyURL = nullptr;
    QToolButton* bQRCode = nullptr;
};
