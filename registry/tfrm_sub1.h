// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "registry/installer.h"
#include "registry/server_rules.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TfrmSub1;
}
namespace prompts {
class Prompts;
}
class ScriptClient;
class TfrmMain;

// The registration dialog "サーバー登録": registers a new server (with the automatic
// installation of the server files when asked for) or edits a registered one, checks that the
// scripts answer and stores the server as a row of the main window's LvItiran and in the server
// list file. Created once at start-up as a child of the main window and kept for the whole run;
// FormCreate runs in the constructor, FormDestroy in the destructor.
class TfrmSub1 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSub1)

public:
    enum Mode
    {
        Register = 1,
        Edit = 2
    };

    // scriptClient is the main window's (IdHTTP1), shared with every other server operation;
    // the operation check of a registration runs on it.
    TfrmSub1(TfrmMain& main, ScriptClient& scriptClient);
    ~TfrmSub1() override;

    void setInstallerSettings(const registry::InstallerSettings& settings) { m_installer = settings; }
    // The FTP options of the program's FTP users, the installer's among them.
    const registry::InstallerSettings& installerSettings() const { return m_installer; }

    // The two openings of the server page; exec() then shows the dialog modally.
    void prepareRegister();
    // Fills the boxes from the row of LvItiran at that position.
    void prepareEdit(int row);

    Mode mode() const { return m_mode; }
    // The folder the installer works in, beside the program's files.
    QString tmpFolder() const;

public slots:
    void Dsp_Form();
    void SpeedButton4Click(); // "登　録"
    void SpeedButton1Click(); // "キャンセル"
    // The automatic installation; true when every file was transferred. Throws
    // registry::FolderError when the temporary folder cannot be made or removed.
    bool install_proc();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void Read_ini();
    void Save_ini();

    void registerServer();
    registry::RegistrationInput input() const;
    void focusBox(registry::InputBox box);
    void setMode(Mode mode);
    // cboTransport: its entries in the order of net::FtpTransport.
    net::FtpTransport transport() const;
    void setTransport(net::FtpTransport transport);

    std::unique_ptr<Ui::TfrmSub1> ui;
    TfrmMain& m_main;
    QString m_workingFolder;
    prompts::Prompts* m_prompts = nullptr;
    ScriptClient& m_scriptClient;
    registry::InstallerSettings m_installer;
    Mode m_mode = Register;
    int m_editRow = -1;
    // A registration is under way: its installation and check handle events, so a second
    // "登　録" or a close must wait for it.
    bool m_registering = false;
    // A check of the last registration put the focus on the box its message is about.
    bool m_focusChosen = false;
    // The installation's FTP session while it runs, for "中止".
    net::FtpSession* m_installSession = nullptr;
};
