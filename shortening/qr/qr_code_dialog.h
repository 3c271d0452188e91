// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <memory>

namespace Ui {
class QrCodeDialog;
}
namespace prompts {
class Prompts;
}

// The dialog "QRコード": the code of one short URL, its picture put on the clipboard or saved as
// a PNG file. Opened from the shortening page and from a row of the data page; created once and
// reused. The prompts outlive it.
class QrCodeDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QrCodeDialog)

public:
    QrCodeDialog(prompts::Prompts& prompts, QWidget* parent = nullptr);
    ~QrCodeDialog() override;

    // Shows the code of the URL modally. When no code can hold it, says so and shows nothing.
    void showCode(const QString& shortUrl);

    // The picture that the copy and the save take.
    const QImage& picture() const { return m_picture; }

public slots:
    void bCopyImageClick();
    void bSavePngClick();

private:
    std::unique_ptr<Ui::QrCodeDialog> ui;
    prompts::Prompts& m_prompts;
    QString m_shortUrl;
    QImage m_picture;
};
