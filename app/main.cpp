// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "app/application_windows.h"
#include "core/startup/browser_engine.h"
#include "core/startup/rendering_mode.h"
#include "core/startup/working_folder.h"
#include "platform/qt_prompts.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

// The program takes no arguments; argc and argv only reach Qt.
int main(int argc, char* argv[])
{
    startup::prepareBrowserEngine();
    QApplication app(argc, argv);
    // The names of the settings store, also used for the per-user data folder.
    QApplication::setOrganizationName(QStringLiteral("vomra"));
    QApplication::setApplicationName(QStringLiteral("ltrvo"));
    // The desktop entry and the icon the window system shows for every window.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.vomra.LintravoPro"));
    QIcon icon;
    for (const char* size : { "16", "32", "48", "128", "256" })
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(QLatin1String(size)));
    QApplication::setWindowIcon(icon);
    // Qt's own dialogs (files, colours) speak the program's language, whatever the system's is.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // A second start brings the running window forward and ends without a window or a message.
    SingleInstance instance(QStringLiteral("EX_lintravoPro"));
    if (!instance.acquire())
        return 0;

    startup::setBrowserRenderingMode();

    // The application title "Lintravo Pro" is the main window's caption and the caption of every
    // plain message (prompts::kApplicationTitle). It is not set as Qt's display name: the window
    // system would append that to every other caption ("サーバー登録 — Lintravo Pro", "情報 — …").

    const QString workingFolder = startup::chooseWorkingFolder(QApplication::applicationDirPath());
    if (workingFolder.isEmpty()) {
        prompts::QtPrompts(nullptr).message(
            QStringLiteral("データを保存するフォルダーを作成できません。\n%1")
                .arg(QDir::toNativeSeparators(QApplication::applicationDirPath())));
        return 1;
    }
    // File dialogs start here, as every relative path of the program does.
    QDir::setCurrent(workingFolder);

    // The seven windows in their order, and the client they share; FormCreate of the main
    // window runs before any dialog exists.
    ApplicationWindows windows(MainWindowContext { workingFolder });
    TfrmMain& frmMain = windows.frmMain();

    QObject::connect(&instance, &SingleInstance::activationRequested, &frmMain, &TfrmMain::bringToFront);

    // Floating-point exceptions are masked by default on this platform; nothing to switch.
    frmMain.show();
    return app.exec();
}
