// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Grabs the main window on every page and sub-page to PNG files, for a person to look at:
//   main_window_screenshots OUTPUT_FOLDER
// Run it through tests/core/screenshot.sh, which starts a virtual X display for it.

#include "analysis/tfrm_kaiseki.h"
#include "analysis/visitors/visitors_dialog.h"
#include "core/files/category_list.h"
#include "core/files/server_list.h"
#include "core/main_window/tfrm_main.h"
#include "platform/recording_prompts.h"
#include "shortening/qr/qr_code_button.h"
#include "shortening/qr/qr_code_dialog.h"
#include "tests/support/kanri_list.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Waits 100 ms with the event loop running, so that a page just switched to is laid out before it
// is rendered. QWidget::grab draws the widget itself into a pixmap, so another window lying over
// it does not show in the picture. A picture that cannot be saved is named on stderr and the run
// goes on with the next one.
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

// Drives one main window through its pages and then the graph, QR code and visitors dialogs. The
// pictures share that window, so each step starts from the tabs and rows the step before it left
// behind. The number that opens a file name keeps the pictures in this order when sorted.
int main(int argc, char* argv[])
{
    // Built before the arguments are counted, because QApplication removes the options meant for
    // Qt, such as -platform, from argc and argv.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);

    // The window's own folder and settings stay out of the user's.
    QTemporaryDir home;
    // Has to be set before the first window is built: on Linux, QSettings finds the user's
    // settings folder through this variable.
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    QTemporaryDir work;
    // A registered server and a few categories, so the lists show how rows look.
    QDir(work.path()).mkpath(QStringLiteral("data"));
    // Both lists are on disk before the window is given this folder.
    files::saveServerList(work.path(),
        { ServerEntry { QStringLiteral("メインブログ"), QStringLiteral("http://blog.example/s/"),
            QStringLiteral("secret"), QStringLiteral("ftp.blog.example"), QStringLiteral("blogger"),
            QStringLiteral("secret"), QStringLiteral("/public_html/s/") } });
    files::saveCategories(
        work.path(), { QStringLiteral("未選択"), QStringLiteral("ブログ"), QStringLiteral("メルマガ") });
    // The windows and dialogs below get this object by pointer or reference. Locals are destroyed
    // in reverse order, so declaring it first makes it outlive them.
    prompts::RecordingPrompts prompts;
    TfrmMain window(MainWindowContext { work.path(), &prompts, nullptr });
    window.move(0, 0);
    window.resize(800, 700);
    window.show();
    // The QR code's button beside the short URL, with a short URL in the box.
    QrCodeDialog qrDialog(prompts, &window);
    new QrCodeButton(window, qrDialog);
    window.findChild<QLineEdit*>(QStringLiteral("eTinyURL"))
        ->setText(QStringLiteral("http://blog.example/s/abc1"));

    // The pages are found by object name. findChild returns null for a name the window does not
    // use, and the pointers are used unchecked, so a renamed control has to be renamed here too.
    auto* top = window.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    auto* data = window.findChild<QTabWidget*>(QStringLiteral("PageControl2"));
    auto* result = window.findChild<QTabWidget*>(QStringLiteral("PageControl3"));
    auto* services = window.findChild<QTabWidget*>(QStringLiteral("PageControl4"));

    // The hint of a first start, with no server registered yet.
    {
        // An empty folder of its own, so no server list is found in it. The window is declared
        // after the folder and is therefore gone before the folder is deleted at the end of the
        // block.
        QTemporaryDir fresh;
        TfrmMain first(MainWindowContext { fresh.path(), &prompts, nullptr });
        first.move(0, 0);
        first.resize(800, 700);
        first.show();
        grab(first, output, QStringLiteral("0-shorten-no-server"));
    }

    top->setCurrentIndex(0);
    // The file names count from 1 although the tabs count from 0: tab 0 gives
    // 1-shorten-result1.png.
    for (int i = 0; i < result->count(); ++i) {
        data->setCurrentIndex(0);
        result->setCurrentIndex(i);
        grab(window, output, QStringLiteral("1-shorten-result%1").arg(i + 1));
    }
    // The outer tab stays at 0 here, only the inner one moves on. This picture shows the list
    // before any rows are put in.
    data->setCurrentIndex(1);
    grab(window, output, QStringLiteral("2-data"));
    // A list as a download leaves it, one target found broken, and the link check's progress.
    const char* const rows[][7] = {
        { "http://blog.example/s/abc1", "http://shop.example/item?id=12", "15", "ブログ", "本の紹介",
            "2026/03/07 10:00:00", "" },
        { "http://blog.example/s/x9k2", "http://gone.example/", "3", "メルマガ", "終了した企画",
            "2026/02/11 08:12:40", "リンク切れ" },
        { "http://blog.example/s/q7", "https://secure.example/p", "0", "未選択", "", "2026/03/01 21:05:00",
            "" },
    };
    std::vector<datalist::KanriRow> shown;
    for (const auto& row : rows) {
        datalist::KanriRow made;
        // Each row above holds seven texts, so the column count must not exceed seven. The texts
        // contain Japanese and have to be read as UTF-8.
        for (int column = 0; column < datalist::kKanriColumnCount; ++column)
            made.texts[static_cast<std::size_t>(column)] = QString::fromUtf8(row[column]);
        shown.push_back(std::move(made));
    }
    test_support::kanriRows(window).setRows(std::move(shown));
    for (const char* name : { "lblChkUrlCaption", "lblChkUrl", "lblNoLinkCntCaption", "lblNoLinkCnt" })
        window.findChild<QLabel*>(QString::fromLatin1(name))->show();
    window.findChild<QLabel*>(QStringLiteral("lblChkUrl"))
        ->setText(QStringLiteral("https://secure.example/p"));
    window.findChild<QLabel*>(QStringLiteral("lblNoLinkCnt"))->setText(QStringLiteral("1"));
    grab(window, output, QStringLiteral("2-data-link-check"));
    // Takes the sample rows out again once their picture is taken.
    test_support::kanriRows(window).clear();
    top->setCurrentIndex(1);
    grab(window, output, QStringLiteral("3-servers"));
    top->setCurrentIndex(2);
    for (int i = 0; i < services->count(); ++i) {
        // Hidden tabs are skipped but keep their number, so the names can have gaps: with tab 1
        // hidden, service0 is followed by service2.
        if (!services->isTabVisible(i))
            continue;
        services->setCurrentIndex(i);
        grab(window, output, QStringLiteral("4-navigator-service%1").arg(i));
    }

    // The hourly graph with a day of visits.
    TfrmKaiseki graph(window.clock(), &window);
    QStringList log;
    // Taken once and used for both logs, so that the graph and the visitors dialog get visits of
    // the same day.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    // Indexed by hour, 160 visits in all with the peak of 18 at 20 o'clock. The visit's number
    // becomes its minute below, so an entry must stay at 60 or less: the second visit of hour 7 is
    // logged at 07:01:00.
    const int visits[24] = { 0, 0, 1, 0, 0, 0, 2, 5, 9, 12, 8, 6, 14, 10, 7, 5, 6, 9, 11, 15, 18, 13, 6, 3 };
    for (int hour = 0; hour < 24; ++hour) {
        for (int i = 0; i < visits[hour]; ++i)
            log << QStringLiteral("%1 %2:%3:00\t/s/abc1\t\tMozilla/5.0\t192.0.2.1")
                       .arg(today)
                       .arg(hour, 2, 10, QLatin1Char('0'))
                       .arg(i, 2, 10, QLatin1Char('0'));
    }
    graph.showLog(QStringLiteral("http://blog.example/s/abc1"),
        QStringLiteral("http://shop.example/item?id=12"), log.join(QStringLiteral("\r\n")));
    graph.show();
    grab(graph, output, QStringLiteral("5-graph"));
    graph.hide();

    // The QR code of a short URL, opened without its modal loop.
    qrDialog.setModal(false);
    // Queued before showCode, so that the picture is taken by the next event loop that runs, even
    // one inside showCode, which close() then lets end. The lambda holds references to locals of
    // main, which live until the program returns.
    QTimer::singleShot(0, &qrDialog, [&] {
        grab(qrDialog, output, QStringLiteral("6-qrcode"));
        qrDialog.close();
    });
    qrDialog.showCode(QStringLiteral("http://blog.example/s/abc1"));

    // Where the visits of a link came from, with a damaged line.
    VisitorsDialog visitors(prompts, window.clock(), &window);
    const char* const agents[] = {
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 "
        "Safari/537.36",
        "Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
        "Version/17.1 Mobile/15E148 Safari/604.1",
        "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile "
        "Safari/537.36",
        "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0",
    };
    const char* const referrers[]
        = { "https://www.google.co.jp/", "", "https://blog.example/entry/12", "https://t.co/abc",
              "https://www.google.co.jp/search?q=x", "", "https://search.yahoo.co.jp/search?p=a" };
    QStringList visitLog;
    // Sixty visits over 24 hours: hours 0 to 11 get three each, the others two. The index formulas
    // mix referrers and browsers unevenly but the same way on every run: i = 0 to 4 takes
    // referrers 0, 1, 4, 2, 2 and agents 0, 2, 0, 3, 1.
    for (int i = 0; i < 60; ++i)
        visitLog << QStringLiteral("%1 %2:00:00\t/s/abc1\t%3\t%4\t192.0.2.1")
                        .arg(today)
                        .arg(i % 24, 2, 10, QLatin1Char('0'))
                        .arg(QString::fromLatin1(referrers[(i * i) % std::size(referrers)]))
                        .arg(QString::fromLatin1(agents[(i * 7 / 3) % std::size(agents)]));
    // Has no tabs and no time, so it cannot be split into the fields of the lines above.
    visitLog << QStringLiteral("damaged line");
    visitors.showLog(QStringLiteral("http://blog.example/s/abc1"),
        QStringLiteral("http://shop.example/item?id=12"), visitLog.join(QStringLiteral("\r\n")));
    visitors.show();
    grab(visitors, output, QStringLiteral("7-visitors"));
    return 0;
}
