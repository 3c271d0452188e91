// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "shortening/picture_ftp.h"

#include <QDialog>

#include <memory>

class TfrmMain;
namespace Ui {
class TfrmPIC;
}

// "画像選択": completes the image tag of the shortening page with a picture uploaded by FTP into
// "images" beside the scripts, or with the address of a picture already on the web. Created once
// at start-up and kept for the whole run; its boxes keep their contents between openings.
class TfrmPIC final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPIC)

public:
    // The parent is the main window: the dialog works on its selected server, its short URL, memo
    // and target check box, and writes into its image tag box memTag2.
    // The picture tag goes into memTag2 of the main window, from its short URL, memo and tick.
    explicit TfrmPIC(TfrmMain& main);
    ~TfrmPIC() override;

    // The upload's FTP port and time limit; the defaults suit every user's host.
    void setFtpSettings(const shortening::PictureFtpSettings& settings);

public slots:
    // The start state, set once at creation.
    void dsp_form();
    void chkEditSizeClick();
    void bSansyoClick();
    void bOkClick();
    void bCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Uploads the chosen picture into "images" of the selected server; on failure the step's
    // message has been shown.
    bool PicUpload();
    void clearPicture();
    QString programFolder() const;

    std::unique_ptr<Ui::TfrmPIC> ui;
    TfrmMain& m_main;
    shortening::PictureFtpSettings m_ftpSettings { 0, shortening::kPictureFtpTimeout };
};
