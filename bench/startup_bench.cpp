// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Start to idle: the program's windows built and shown as main() does, against a minimal Qt
// Widgets window, each a fresh process of this binary (so both load the same libraries, the
// browser engine's among them), taken in turns in the same run, medians of seven. The program's
// process must not have started the browser engine (no QtWebEngineProcess, no profile) before
// the navigator's page is shown, and must have it once the page shows. Exits non-zero when a goal
// is missed. Run through bench/startup.

#include "app/application_windows.h"
#include "bench/bench_goal.h"
#include "core/settings/settings_store.h"
#include "core/startup/browser_engine.h"
#include "navigator/navigator_page.h"
#include "platform/recording_prompts.h"
#include "tests/support/engine_processes.h"
#include "tests/support/isolated_gui_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr int kWaitMs = 60000;

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Shown, exposed and every event of the start handled: what a user sees as a window ready.
void settle(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, kWaitMs))
        std::printf("the window was not exposed\n");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// From the start of main(), to tell the libraries' loading from the program's own work.
QElapsedTimer sinceMain;

int runMinimal(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Lintravo Pro")));
    window.resize(800, 700);
    settle(window);
    std::printf("idle engine=%d profiles=0 rss_kb=%ld main_ms=%lld\n", test_support::engineProcesses(),
        residentKb(), static_cast<long long>(sinceMain.elapsed()));
    std::fflush(stdout);
    return 0;
}

// As main() starts the program: the engine prepared, the translations, the windows in an empty
// working folder, the main window shown.
int runProgram(int argc, char* argv[])
{
    startup::prepareBrowserEngine();
    QApplication app(argc, argv);
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    prompts::RecordingPrompts prompts;
    settings::SettingsStore store(std::make_unique<QSettings>(
        QDir(work.path()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    ApplicationWindows windows(MainWindowContext { work.path(), &prompts, &store });
    TfrmMain& window = windows.frmMain();
    settle(window);
    std::printf("idle engine=%d profiles=%d rss_kb=%ld main_ms=%lld\n", test_support::engineProcesses(),
        static_cast<int>(window.findChildren<QWebEngineProfile*>().size()), residentKb(),
        static_cast<long long>(sinceMain.elapsed()));
    std::fflush(stdout);

    // The navigator's page once shown: the engine starts and loads a blank page.
    QElapsedTimer clock;
    clock.start();
    window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))
        ->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("TabSheet5")));
    QWebEngineView* const view = windows.navigatorPage().mainView();
    bool loaded = false;
    if (view) {
        QSignalSpy finished(view->page(), &QWebEnginePage::loadFinished);
        view->load(QUrl(QStringLiteral("about:blank")));
        loaded = finished.wait(kWaitMs);
    }
    std::printf("navigator ms=%lld loaded=%d engine=%d profiles=%d\n",
        static_cast<long long>(clock.elapsed()), loaded ? 1 : 0, test_support::engineProcesses(),
        static_cast<int>(window.findChildren<QWebEngineProfile*>().size()));
    std::fflush(stdout);
    return 0;
}

struct Start
{
    double idleMs = 0;
    QMap<QByteArray, QByteArray> idle; // the child's "idle" line, key=value
    QMap<QByteArray, QByteArray> navigator; // the program's "navigator" line
    bool ok = false;
};

QMap<QByteArray, QByteArray> fields(const QByteArray& line)
{
    QMap<QByteArray, QByteArray> values;
    for (const QByteArray& field : line.trimmed().split(' ')) {
        const qsizetype equals = field.indexOf('=');
        if (equals > 0)
            values.insert(field.left(equals), field.mid(equals + 1));
    }
    return values;
}

// One start of this binary in that mode, timed from the start of the process to its idle line.
Start start(const char* mode)
{
    Start result;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), QLatin1String(mode) });
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(kWaitMs))
        out += child.readAllStandardOutput();
    result.idleMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!child.waitForFinished(kWaitMs))
        child.kill();
    out += child.readAllStandardOutput();
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("idle "))
            result.idle = fields(line.mid(5));
        else if (line.startsWith("navigator "))
            result.navigator = fields(line.mid(10));
        else if (!line.isEmpty())
            std::printf("%s: %s\n", mode, line.constData());
    }
    result.ok = !result.idle.isEmpty() && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    sinceMain.start();
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return QByteArray(argv[2]) == "program" ? runProgram(argc, argv) : runMinimal(argc, argv);

    QTemporaryDir home;
    test_support::isolateUserFolders(home);
    QCoreApplication app(argc, argv);

    BenchGoals goals;
    std::vector<double> minimalMs;
    std::vector<double> programMs;
    std::vector<double> navigatorMs;
    std::vector<double> programRssMb;
    std::vector<double> minimalMainMs;
    std::vector<double> programMainMs;
    std::vector<double> minimalRssMb;
    int engineBefore = 0;
    int profilesBefore = 0;
    bool engineAfter = true;
    // One of each first, unmeasured: the libraries come into the page cache.
    start("minimal");
    start("program");
    for (int run = 0; run < kRuns; ++run) {
        const Start minimal = start("minimal");
        const Start program = start("program");
        goals.check(minimal.ok && program.ok, "a start ended without its idle report");
        minimalMs.push_back(minimal.idleMs);
        programMs.push_back(program.idleMs);
        minimalRssMb.push_back(minimal.idle.value("rss_kb").toDouble() / 1024);
        programRssMb.push_back(program.idle.value("rss_kb").toDouble() / 1024);
        minimalMainMs.push_back(minimal.idle.value("main_ms").toDouble());
        programMainMs.push_back(program.idle.value("main_ms").toDouble());
        engineBefore = std::max(engineBefore, program.idle.value("engine", "-1").toInt());
        profilesBefore = std::max(profilesBefore, program.idle.value("profiles", "-1").toInt());
        navigatorMs.push_back(program.navigator.value("ms").toDouble());
        engineAfter = engineAfter && program.navigator.value("loaded") == "1"
            && program.navigator.value("engine").toInt() > 0 && program.navigator.value("profiles") == "1";
    }
    goals.check(engineAfter, "the navigator's page did not start the browser engine");

    const double minimal = median(minimalMs);
    const double program = median(programMs);
    std::printf(
        "start to idle, median of %d: minimal window %.1f ms, program %.1f ms\n", kRuns, minimal, program);
    std::printf("of which from main() to idle: minimal window %.1f ms, program %.1f ms\n",
        median(minimalMainMs), median(programMainMs));
    std::printf("resident at idle, median: minimal window %.1f MB, program %.1f MB\n", median(minimalRssMb),
        median(programRssMb));
    std::printf(
        "first show of the navigator's page to a blank page loaded, median: %.1f ms\n", median(navigatorMs));
    goals.atMost("startup_ratio", program / minimal, 1.3, 2);
    goals.atMost("engine_processes_before_navigator", engineBefore, 0, 0);
    goals.atMost("browser_profiles_before_navigator", profilesBefore, 0, 0);
    return goals.exitCode();
}
