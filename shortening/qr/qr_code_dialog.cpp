// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/qr/qr_code_dialog.h"

#include "ui_qr_code_dialog.h"

#include "core/shared/messages.h"
#include "core/widgets/status_note.h"
#include "platform/prompts.h"
#include "shortening/qr/qr_code.h"
#include "shortening/rules/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QSaveFile>

// Turns a short URL into a QR code shown modally, whose picture can be copied or saved. showCode
// encodes first and fills the stored URL, the picture and the view only on success. The two button
// slots work from that stored state, so a successful showCode has to come before them.
QrCodeDialog::QrCodeDialog(prompts::Prompts& prompts, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::QrCodeDialog>())
    , m_prompts(prompts)
{
    ui->setupUi(this);
    connect(ui->bCopyImage, &QPushButton::clicked, this, &QrCodeDialog::bCopyImageClick);
    connect(ui->bSavePng, &QPushButton::clicked, this, &QrCodeDialog::bSavePngClick);
    connect(ui->bQRClose, &QPushButton::clicked, this, &QDialog::accept);
}

QrCodeDialog::~QrCodeDialog() = default;

void QrCodeDialog::showCode(const QString& shortUrl)
{
    const std::optional<qr::QrMatrix> matrix = qr::encodeQr(shortUrl.toUtf8());
    // Leaving before a member changes keeps the earlier URL and picture a matching pair.
    if (!matrix) {
        m_prompts.message(qr::kTooLong.toString());
        return;
    }
    m_shortUrl = shortUrl;
    m_picture = qr::qrImage(*matrix, qr::kPictureModulePixels);
    ui->lblQRURL->setText(shortUrl);
    ui->imgQRCode->setMatrix(*matrix);
    // exec blocks until the dialog closes, so everything it shows or saves must be set before.
    exec();
}

void QrCodeDialog::bCopyImageClick()
{
    QApplication::clipboard()->setImage(m_picture);
    widgets::showStatusNote(*this, shared::msg::imageCopied.toString());
}

void QrCodeDialog::bSavePngClick()
{
    prompts::FileDialog dialog;
    dialog.fileName = qr::qrFileName(m_shortUrl);
    dialog.filter = qr::kPngFilter.toString();
    dialog.defaultSuffix = QStringLiteral("png");
    dialog.kind = prompts::FileKind::QrPicture;
    const std::optional<QString> path = m_prompts.saveFile(dialog);
    if (!path)
        return;
    // Written beside and renamed into place, so a failed save leaves an older file whole.
    QSaveFile file(*path);
    // Evaluation stops at the first failure, so commit, which does the rename, runs only after the
    // whole PNG was written. Without commit the QSaveFile discards its temporary data.
    if (!file.open(QIODevice::WriteOnly) || !m_picture.save(&file, "PNG") || !file.commit())
        m_prompts.message(shortening::msg::saveFailed.toString());
    else
        widgets::showStatusNote(*this, shared::msg::saved(QDir::toNativeSeparators(*path)));
}
