// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/tfrm_pic.h"

#include "ui_tfrm_pic.h"

#include "core/main_window/selected_server.h"
#include "core/main_window/tabs/shorten_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/shared/tag_templates.h"
#include "core/widgets/cb_edit_ex.h"
#include "platform/ftp.h"
#include "platform/prompts.h"
#include "shortening/picture_ftp.h"
#include "shortening/rules/messages.h"
#include "shortening/rules/pic_rules.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

// Builds an image tag from a picture and writes it into memTag2 of the main window. The browse
// button checks the server and its FTP data, then lets the user pick a file and shows its path and
// preview. OK collects the boxes and lets picOkStep decide: refuse, build the tag at once, or
// upload first and take the picture's address from the upload. The selected server is read afresh
// from the main window at each of these steps, and OK closes the dialog only once the tag is
// written.
const QString pictureFilter = QStringLiteral("画像ファイル (*.gif *.jpg *.jpeg *.png)");

} // namespace

TfrmPIC::TfrmPIC(TfrmMain& main)
    : QDialog(&main)
    , ui(std::make_unique<Ui::TfrmPIC>())
    , m_main(main)
{
    ui->setupUi(this);
    // No title-bar buttons and a fixed size: the dialog ends through OK or Cancel only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(440, 330);
    ui->ePicURL->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui->Image1->setAlignment(Qt::AlignCenter);
    // Each pair of arrows needs its box before dsp_form runs below, because setPosition writes
    // into the associated box.
    ui->UpDown_Width->setAssociate(ui->eWidth);
    ui->UpDown_height->setAssociate(ui->eHeight);
    for (UpDown* arrows : { ui->UpDown_Width, ui->UpDown_height })
        arrows->setRange(shortening::pictureSizeMinimum, shortening::pictureSizeMaximum);
    // Enter in a box presses OK, as in any dialog, instead of moving on to the next box.
    for (CBEditEx* box : { ui->ePIC, ui->ePicURL, ui->eWidth, ui->eHeight })
        box->setEnterMovesFocus(false);

    connect(ui->chkEditSize, &QCheckBox::clicked, this, &TfrmPIC::chkEditSizeClick);
    connect(ui->bSansyo, &QPushButton::clicked, this, &TfrmPIC::bSansyoClick);
    connect(ui->bOk, &QPushButton::clicked, this, &TfrmPIC::bOkClick);
    connect(ui->bCancel, &QPushButton::clicked, this, &TfrmPIC::bCancelClick);

    dsp_form();
}

TfrmPIC::~TfrmPIC() = default;

void TfrmPIC::setFtpSettings(const shortening::PictureFtpSettings& settings)
{
    m_ftpSettings = settings;
}

void TfrmPIC::dsp_form()
{
    // A default PicDialogState carries the start values; the boxes take theirs from it.
    const shortening::PicDialogState start;
    ui->ePIC->setText(start.picPath);
    ui->Image1->clear();
    ui->lblIngFTP->hide();
    ui->chkEditSize->setChecked(start.editSize);
    ui->eWidth->setText(start.width);
    ui->eHeight->setText(start.height);
    // setPosition writes the clamped number back into the box, so it follows setText and the box
    // ends up showing what the arrows stand at.
    ui->UpDown_Width->setPosition(start.width.toInt());
    ui->UpDown_height->setPosition(start.height.toInt());
    // setChecked does not emit clicked, so the size controls have to be enabled or disabled by
    // this direct call.
    chkEditSizeClick();
    ui->ePicURL->setText(start.picUrl);
    ui->PageControl1->setCurrentWidget(
        start.page == shortening::PicPage::File ? ui->TabSheet1 : ui->TabSheet2);
}

void TfrmPIC::chkEditSizeClick()
{
    // Disabled boxes keep their text, so ticking again brings the earlier size back.
    const bool on = ui->chkEditSize->isChecked();
    for (QWidget* control : { static_cast<QWidget*>(ui->eWidth), static_cast<QWidget*>(ui->UpDown_Width),
             static_cast<QWidget*>(ui->eHeight), static_cast<QWidget*>(ui->UpDown_height) })
        control->setEnabled(on);
}

void TfrmPIC::bSansyoClick()
{
    const shared::ServerSelection selection = shared::selectedServer(m_main);
    // The FTP data belongs to the selected server; without one there is nothing to upload to.
    if (const std::optional<QString> refusal = selection.refusal()) {
        m_main.prompts().message(*refusal);
        return;
    }
    const ServerEntry& server = *selection.entry;
    // Comes before the file chooser opens, so the user hears of a refusal before picking a file.
    if (const std::optional<QString> refusal = shortening::ftpInfoRefusal(
            { server.ftpHost, server.ftpUser, server.ftpPassword, server.ftpPath })) {
        m_main.prompts().message(*refusal);
        return;
    }

    prompts::FileDialog dialog;
    dialog.folder = shortening::pictureDialogFolder(programFolder());
    dialog.filter = pictureFilter;
    dialog.kind = prompts::FileKind::Picture;
    // A cancelled chooser gives no value and leaves the earlier path and preview alone, unlike an
    // unusable file below, which clears both.
    const std::optional<QString> chosen = m_main.prompts().openFile(dialog);
    if (!chosen)
        return;
    // A folder or a path that does not exist ends here, without a message.
    if (!QFileInfo(*chosen).isFile()) {
        clearPicture();
        return;
    }
    if (const std::optional<QString> refusal = shortening::pictureNameRefusal(*chosen)) {
        m_main.prompts().message(*refusal);
        clearPicture();
        return;
    }
    // The box holds the display form of the path. bOkClick and PicUpload turn it back with
    // picturePathOnDisk and the same program folder, so the two conversions must stay a matching
    // pair.
    ui->ePIC->setText(shortening::picturePathForDisplay(*chosen, programFolder()));
    // A file that is no picture keeps the previous preview, without a word.
    const QPixmap picture(*chosen);
    if (!picture.isNull())
        ui->Image1->setPixmap(picture);
}

void TfrmPIC::bOkClick()
{
    using Kind = shortening::PicOkStep::Kind;
    shortening::PicOkInput input;
    input.editSize = ui->chkEditSize->isChecked();
    input.width = ui->eWidth->text();
    input.height = ui->eHeight->text();
    input.page = ui->PageControl1->currentWidget() == ui->TabSheet2 ? shortening::PicPage::Url
                                                                    : shortening::PicPage::File;
    input.picUrl = ui->ePicURL->text();
    input.pictureFile = shortening::picturePathOnDisk(ui->ePIC->text(), programFolder());

    const shortening::PicOkStep step = shortening::picOkStep(input);
    // For BuildTag this is already the final source; an upload replaces it below.
    QString src = step.src;
    switch (step.kind) {
    case Kind::Refuse:
        m_main.prompts().message(step.message);
        if (step.focus == shortening::PicFocus::PicUrl)
            ui->ePicURL->setFocus();
        return;
    case Kind::BuildTag:
        break;
    case Kind::Upload: {
        // The entry is needed again after the upload to form the address, so a missing one is
        // refused here although PicUpload makes its own selection.
        const shared::ServerSelection selection = shared::selectedServer(m_main);
        if (const std::optional<QString> refusal = selection.refusal()) {
            m_main.prompts().message(*refusal);
            return;
        }
        ui->lblIngFTP->show();
        ui->bOk->setEnabled(false);
        // With OK and Cancel both off, neither a second upload nor a cancel can come from these
        // buttons while PicUpload runs. Both are switched on again before the result is looked at,
        // so a failure leaves the dialog usable.
        ui->bCancel->setEnabled(false);
        // Paints the label and the disabled buttons at once. A mere update() would wait for the
        // event loop, and PicUpload is called before control gets back there.
        repaint();
        const bool uploaded = PicUpload();
        ui->lblIngFTP->hide();
        ui->bOk->setEnabled(true);
        ui->bCancel->setEnabled(true);
        // PicUpload has told the failed step; this adds the general message. The dialog stays open
        // and memTag2 keeps its text.
        if (!uploaded) {
            m_main.prompts().message(shortening::msg::pictureUploadFailed.toString());
            return;
        }
        // The upload works with an FTP path, but the tag needs a web address, so that is formed
        // from the script URL and the path in the box.
        src = shortening::uploadedPictureSource(selection.entry->scriptUrl, ui->ePIC->text());
        break;
    }
    }

    // Stays empty without the tick, so imageTag gets no size instead of the numbers left in the
    // disabled boxes.
    std::optional<shared::PictureSize> size;
    if (input.editSize)
        size = shared::PictureSize { input.width, input.height };
    const ShortenTab& tab = m_main.shortenTab();
    const QString tag = shared::imageTag(tab.eTinyURL()->text(), tab.eBiko()->text(),
        tab.chkTargetBlank()->isChecked(), src, size, tab.tagDisclosure());
    tab.memTag2()->setPlainText(tag);
    accept();
}

bool TfrmPIC::PicUpload()
{
    const shared::ServerSelection selection = shared::selectedServer(m_main);
    // bOkClick has refused a missing selection before; this guards the dereference below.
    if (!selection.entry)
        return false;
    const ServerEntry& server = *selection.entry;
    // The dialog's FTP session (IdFTP1) lives for one upload: nothing of a connection is kept.
    net::FtpSession IdFTP1(m_ftpSettings, m_main.prompts());
    // Works on IdFTP1, so it must be declared after it: locals are destroyed in reverse order.
    shortening::ClientPictureFtp ftp(IdFTP1, server.transport);
    const shortening::PictureUploadResult result = shortening::uploadPicture(ftp,
        { server.ftpHost, server.ftpUser, server.ftpPassword, server.ftpPath },
        shortening::picturePathOnDisk(ui->ePIC->text(), programFolder()));
    if (!result.ok())
        m_main.prompts().message(result.failure);
    return result.ok();
}

void TfrmPIC::bCancelClick()
{
    reject();
}

void TfrmPIC::showEvent(QShowEvent* event)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // rect() starts at 0,0, so its centre is half the size: 440 by 330 gives 219,164, which is
        // taken off the screen's centre to get the top left corner.
        move(available.center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TfrmPIC::clearPicture()
{
    // Path and preview go together, so the preview never shows a picture whose path was dropped.
    ui->ePIC->clear();
    ui->Image1->clear();
}

QString TfrmPIC::programFolder() const
{
    return m_main.workingFolder();
}
