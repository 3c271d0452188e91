// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Grabs the main window on every page and sub-page to PNG files, for a person to look at:
//   main_window_screenshots OUTPUT_FOLDER
// Run it through tests/core/screenshot.sh, which starts a virtual X display for it.

#include "core/files/category_list.h"
#include "core/files/server_list.h"
#include "core/main_window/tfrm_main.h"
#include "platform/recording_prompts.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

void grab(QWidget& window, const QString& folder, const QString& name)
{
    QTest::qWait(100);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    else
        std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);

    // The window's own folder and settings stay out of the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    QTemporaryDir work;
    // A registered server and a few categories, so the lists show how rows look.
    QDir(work.path()).mkpath(QStringLiteral("data"));
    files::saveServerList(work.path(),
        { ServerEntry { QStringLiteral("メインブログ"), QStringLiteral("http://blog.example/s/"),
            QStringLiteral("secret"), QStringLiteral("ftp.blog.example"), QStringLiteral("blogger"),
            QStringLiteral("secret"), QStringLiteral("/public_html/s/") } });
    files::saveCategories(
        work.path(), { QStringLiteral("未選択"), QStringLiteral("ブログ"), QStringLiteral("メルマガ") });
    prompts::RecordingPrompts prompts;
    TfrmMain window(MainWindowContext { work.path(), &prompts, nullptr });
    window.move(0, 0);
    window.resize(800, 700);
    window.show();

    auto* top = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* data = window.findChild<QTabWidget*>(QStringLiteral("PageControl2"));
    auto* result = window.findChild<QTabWidget*>(QStringLiteral("PageControl3"));
    auto* services = window.findChild<QTabWidget*>(QStringLiteral("PageControl4"));

    top->setCurrentIndex(0);
    for (int i = 0; i < result->count(); ++i) {
        data->setCurrentIndex(0);
        result->setCurrentIndex(i);
        grab(window, output, QStringLiteral("1-shorten-result%1").arg(i + 1));
    }
    data->setCurrentIndex(1);
    grab(window, output, QStringLiteral("2-data"));
    top->setCurrentIndex(1);
    grab(window, output, QStringLiteral("3-servers"));
    top->setCurrentIndex(2);
    for (int i = 0; i < services->count(); ++i) {
        if (!services->isTabVisible(i))
            continue;
        services->setCurrentIndex(i);
        grab(window, output, QStringLiteral("4-navigator-service%1").arg(i));
    }
    return 0;
}
