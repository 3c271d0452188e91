// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "registry/tfrm_sub1.h"

#include "ui_tfrm_sub1.h"

#include "core/files/installer_option.h"
#include "core/files/server_list.h"
#include "core/main_window/server_rows.h"
#include "core/main_window/tfrm_main.h"
#include "core/widgets/password_mask.h"
#include "core/widgets/status_note.h"
#include "platform/blocking_call.h"
#include "platform/private_folder.h"
#include "platform/prompts.h"
#include "registry/messages.h"
#include "server/client/script_client.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QtDebug>

TfrmSub1::TfrmSub1(TfrmMain& main, ScriptClient& scriptClient)
    : QDialog(&main)
    , ui(std::make_unique<Ui::TfrmSub1>())
    , m_main(main)
    , m_workingFolder(main.workingFolder())
    , m_prompts(&main.prompts())
    , m_scriptClient(scriptClient)
{
    ui->setupUi(this);
    // Fixed size, centred on the main window, no close box: it closes through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(473, 356);

    for (QLineEdit* box : { ui->ePhpURL, ui->ePhpPass, ui->eHOST, ui->eUSER, ui->ePASS, ui->eDIR })
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui->eSvNM->setAttribute(Qt::WA_InputMethodEnabled, true);
    for (QLineEdit* box : { ui->ePhpPass, ui->ePASS })
        widgets::maskWithStars(*box);
    // The mark appears during a transfer without moving the check box beside it.
    QSizePolicy mark = ui->lblIngFTP->sizePolicy();
    mark.setRetainSizeWhenHidden(true);
    ui->lblIngFTP->setSizePolicy(mark);
    QSizePolicy stop = ui->bFtpCancel->sizePolicy();
    stop.setRetainSizeWhenHidden(true);
    ui->bFtpCancel->setSizePolicy(stop);

    // The warning keeps its place, so the combo box does not move when it comes and goes.
    QSizePolicy warning = ui->lblPlainFtp->sizePolicy();
    warning.setRetainSizeWhenHidden(true);
    ui->lblPlainFtp->setSizePolicy(warning);
    connect(ui->cboTransport, &QComboBox::currentIndexChanged, this,
        [this] { ui->lblPlainFtp->setVisible(transport() == net::FtpTransport::Plain); });

    // Shown with the transfer mark: a host that never answers would hold the dialog for the
    // whole time-out.
    ui->bFtpCancel->hide();
    connect(ui->bFtpCancel, &QPushButton::clicked, this, [this] {
        if (m_installSession)
            m_installSession->cancel();
    });
    connect(ui->SpeedButton4, &QPushButton::clicked, this, &TfrmSub1::SpeedButton4Click);
    connect(ui->SpeedButton1, &QPushButton::clicked, this, &TfrmSub1::SpeedButton1Click);

    FormCreate();
}

TfrmSub1::~TfrmSub1()
{
    FormDestroy();
}

void TfrmSub1::FormCreate()
{
    files::makePrivateFolder(QDir(m_workingFolder).filePath(QStringLiteral("etc")));
    Dsp_Form();
    Read_ini();
}

void TfrmSub1::FormDestroy()
{
    Save_ini();
}

void TfrmSub1::Read_ini()
{
    ui->chkAutoInst->setChecked(files::readAutoInstall(m_workingFolder));
}

void TfrmSub1::Save_ini()
{
    // The main window and its prompts are already gone when the dialog is destroyed at exit.
    const files::SaveResult saved = files::writeAutoInstall(m_workingFolder, ui->chkAutoInst->isChecked());
    if (!saved.ok())
        qWarning().noquote() << saved.error;
}

QString TfrmSub1::tmpFolder() const
{
    return QDir(m_workingFolder).filePath(QStringLiteral("tmp"));
}

void TfrmSub1::Dsp_Form()
{
    for (QLineEdit* box : { ui->eSvNM, ui->ePhpURL, ui->ePhpPass, ui->eHOST, ui->eUSER, ui->ePASS, ui->eDIR })
        box->clear();
    ui->lblIngFTP->hide();
    ui->bFtpCancel->hide();
    // Encrypted unless the user chooses otherwise; an edit shows the server's own choice.
    setTransport(net::FtpTransport::Ftps);
}

net::FtpTransport TfrmSub1::transport() const
{
    return static_cast<net::FtpTransport>(ui->cboTransport->currentIndex());
}

void TfrmSub1::setTransport(net::FtpTransport transport)
{
    ui->cboTransport->setCurrentIndex(static_cast<int>(transport));
    ui->lblPlainFtp->setVisible(transport == net::FtpTransport::Plain);
}

void TfrmSub1::setMode(Mode mode)
{
    m_mode = mode;
    const QString title
        = (mode == Register ? registry::msg::registerTitle : registry::msg::editTitle).toString();
    ui->lblMode->setText(title);
    setWindowTitle(title);
}

void TfrmSub1::prepareRegister()
{
    setMode(Register);
    m_editRow = -1;
    Dsp_Form();
    // New servers keep no visitor's whole address.
    ui->chkShortAddress->setChecked(true);
    ui->chkAutoInst->show();
    ui->eSvNM->setFocus();
}

void TfrmSub1::prepareEdit(int row)
{
    setMode(Edit);
    m_editRow = row;
    Dsp_Form();
    if (QTreeWidgetItem* item = m_main.serverList().topLevelItem(row)) {
        const ServerEntry entry = server_rows::entryOf(*item);
        ui->eSvNM->setText(entry.name);
        ui->ePhpURL->setText(entry.scriptUrl);
        ui->ePhpPass->setText(entry.authPassword);
        ui->eHOST->setText(entry.ftpHost);
        ui->eUSER->setText(entry.ftpUser);
        ui->ePASS->setText(entry.ftpPassword);
        ui->eDIR->setText(entry.ftpPath);
        setTransport(entry.transport);
        ui->chkShortAddress->setChecked(entry.shortAddresses);
    }
    ui->chkAutoInst->hide();
    ui->eSvNM->setFocus();
}

registry::RegistrationInput TfrmSub1::input() const
{
    return registry::RegistrationInput { ui->eSvNM->text(), ui->ePhpURL->text(), ui->ePhpPass->text(),
        ui->eHOST->text(), ui->eUSER->text(), ui->ePASS->text(), ui->eDIR->text(),
        ui->chkAutoInst->isChecked(), transport(), ui->chkShortAddress->isChecked() };
}

void TfrmSub1::focusBox(registry::InputBox box)
{
    using registry::InputBox;
    QLineEdit* const boxes[]
        = { ui->eSvNM, ui->ePhpURL, ui->ePhpPass, ui->eHOST, ui->eUSER, ui->ePASS, ui->eDIR };
    boxes[static_cast<int>(box)]->setFocus(Qt::OtherFocusReason);
    m_focusChosen = true;
}

void TfrmSub1::SpeedButton4Click()
{
    // The installation handles events between files; a second press meanwhile would start a
    // second installation over the same temporary folder.
    if (m_registering)
        return;
    m_registering = true;
    // Disabling the pressed button hands the focus on as Tab would, which selects all of the next
    // box's text (the server name): the next key press would erase it. The focus comes back to
    // where it was unless a check put it on the box its message is about.
    QWidget* const focusBefore = focusWidget();
    m_focusChosen = false;
    ui->SpeedButton4->setEnabled(false);
    ui->SpeedButton1->setEnabled(false);
    registerServer();
    ui->SpeedButton4->setEnabled(true);
    ui->SpeedButton1->setEnabled(true);
    m_registering = false;
    if (!m_focusChosen && focusBefore && isVisible())
        focusBefore->setFocus(Qt::OtherFocusReason);
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()); box && box->hasSelectedText())
        box->deselect();
}

void TfrmSub1::keyPressEvent(QKeyEvent* event)
{
    // Esc is "キャンセル", no more: the dialog has no close box, and only its two buttons end it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (ui->SpeedButton1->isEnabled())
            SpeedButton1Click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSub1::registerServer()
{
    const registry::RegistrationInput typed = input();
    QTreeWidget* list = &m_main.serverList();
    if (const std::optional<registry::Refusal> refusal
        = registry::registrationRefusal(typed, m_main.serverEntries(), m_mode == Edit ? m_editRow : -1)) {
        m_prompts->message(refusal->message);
        if (refusal->focus)
            focusBox(*refusal->focus);
        return;
    }
    // The box shows the URL that is checked and stored, its closing "/" added.
    ui->ePhpURL->setText(registry::urlToCheck(typed));

    // Refused before anything is installed: a server the list file cannot hold would be lost.
    // The whole list is built as it will be saved, so the message names the row at fault.
    std::vector<ServerEntry> rows = m_main.serverEntries();
    ServerEntry entry = registry::entryToStore(typed);
    if (m_mode == Edit && m_editRow >= 0 && m_editRow < static_cast<int>(rows.size())) {
        entry = registry::keepUnreadPasswords(entry, rows[static_cast<std::size_t>(m_editRow)]);
        rows[static_cast<std::size_t>(m_editRow)] = entry;
    } else {
        rows.push_back(entry);
    }
    files::SaveResult unstorable;
    if (!files::serverListBytes(rows, &unstorable)) {
        m_prompts->message(unstorable.error);
        return;
    }

    if (m_mode == Register && typed.autoInstall) {
        bool installed = false;
        try {
            installed = install_proc();
        } catch (const registry::FolderError& error) {
            m_prompts->message(error.message());
            return;
        }
        if (!installed) {
            m_prompts->message(registry::msg::installFailed.toString());
            return;
        }
    }

    if (!m_scriptClient.check_proc(registry::urlToCheck(typed))) {
        m_prompts->message(registry::msg::scriptsNotAnswering.toString());
        return;
    }

    if (m_mode == Edit) {
        if (QTreeWidgetItem* row = list->topLevelItem(m_editRow))
            server_rows::fillRow(*row, entry);
    } else {
        list->addTopLevelItem(server_rows::makeRow(entry));
    }
    m_main.combdouki();
    m_main.Save_List();
    widgets::showStatusNote(m_main,
        m_mode == Edit ? registry::msg::serverChanged(entry.name)
                       : registry::msg::serverRegistered(entry.name));
    accept();
}

bool TfrmSub1::install_proc()
{
    const registry::RegistrationInput typed = input();
    const registry::InstallTarget target { typed.ftpHost, typed.ftpUser, typed.ftpPassword, typed.ftpPath,
        typed.authPassword, typed.transport, typed.shortAddresses };
    registry::InstallHooks hooks;
    hooks.showTransferring = [this](bool transferring) {
        ui->lblIngFTP->setVisible(transferring);
        ui->bFtpCancel->setVisible(transferring);
        // The one control that takes a click while the FTP steps wait.
        net::takeInputWhileWaiting(
            transferring ? ui->bFtpCancel : nullptr, transferring ? window()->windowHandle() : nullptr);
        if (transferring)
            repaint();
    };
    hooks.sessionOpen = [this](net::FtpSession* session) {
        m_installSession = session;
    };
    hooks.betweenFiles = [] {
        QCoreApplication::processEvents();
    };
    return registry::installServerFiles(tmpFolder(), target, m_installer, *m_prompts, hooks);
}

void TfrmSub1::SpeedButton1Click()
{
    reject();
}

void TfrmSub1::reject()
{
    if (m_registering)
        return;
    QDialog::reject();
}

void TfrmSub1::closeEvent(QCloseEvent* event)
{
    if (m_registering) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
