// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The link check of 200 targets, 20 of which answer only after 2 s, on local peers: the program's
// check through its real window against one request after another, the marks of both compared;
// then the time from "停止" to the idle state; then 10,000 quick targets on 2 hosts against the
// same on 20 hosts taken in turn, and the window thread's CPU time against a bare run of the bulk
// fetch over the same targets. The check reads each page's head for its title, as it does for
// the user. Exits non-zero when a goal is missed or a mark is wrong. Run
// through bench/link_check.

#include "app/application_windows.h"
#include "bench/bench_goal.h"
#include "core/files/server_list.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tabs/kanri_model.h"
#include "core/settings/settings_store.h"
#include "datalist/link_check.h"
#include "platform/bulk_get.h"
#include "platform/http.h"
#include "platform/recording_prompts.h"
#include "tests/platform/http_test_peer.h"
#include "tests/support/isolated_gui_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kTargets = 200;
constexpr int kPeers = 10;
constexpr int kSlowAnswerMs = 2000;
constexpr int kManyTargets = 10000;

// Target i lives on peer i % 10; those of i / 10 % 10 == 0 (two per peer) answer late, every
// seventh is missing.
std::string pathOf(int i)
{
    const bool slow = (i / kPeers) % 10 == 0;
    const bool missing = i % 7 == 3;
    return std::string(missing ? "/missing" : "/page") + "?n=" + std::to_string(i) + (slow ? "&slow=1" : "");
}

void answer(const testpeer::PeerRequest& request, testpeer::PeerConnection& connection)
{
    if (request.target.find("slow=1") != std::string::npos)
        connection.pause(kSlowAnswerMs);
    if (request.target.find("stall=1") != std::string::npos)
        connection.pause(60000);
    connection.send(testpeer::answer(request.path() == "/missing" ? 404 : 200, "<html>page</html>"));
}

class Window
{
public:
    Window()
    {
        files::saveServerList(m_work.path(),
            { ServerEntry { QStringLiteral("bench"), QStringLiteral("http://s.example/"),
                QStringLiteral("pw"), QString(), QString(), QString(), QString() } });
        m_settings = std::make_unique<settings::SettingsStore>(std::make_unique<QSettings>(
            QDir(m_work.path()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        m_windows = std::make_unique<ApplicationWindows>(
            MainWindowContext { m_work.path(), &m_prompts, m_settings.get() });
        m_windows->frmMain().show();
        list = &m_windows->frmMain().dataTab().kanri();
    }

    void fill(const std::vector<std::string>& targets)
    {
        std::vector<datalist::KanriRow> rows(targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i)
            rows[i].texts = { QStringLiteral("http://s.example/r%1").arg(i),
                QString::fromStdString(targets[i]), QString(), QString(), QString(), QString(), QString() };
        list->setRows(std::move(rows));
    }

    QPushButton* button(const char* name) const
    {
        return m_windows->frmMain().findChild<QPushButton*>(QString::fromLatin1(name));
    }

    std::vector<bool> marks() const
    {
        std::vector<bool> broken;
        for (const datalist::KanriRow& row : list->rows())
            broken.push_back(!row.texts[datalist::kLinkMarkColumn].isEmpty());
        return broken;
    }

    QTemporaryDir m_work;
    prompts::RecordingPrompts m_prompts;
    std::unique_ptr<settings::SettingsStore> m_settings;
    std::unique_ptr<ApplicationWindows> m_windows;
    datalist::KanriModel* list = nullptr;
};

// The way of one request after another, a fresh client after each failure.
std::vector<bool> sequentialMarks(const std::vector<std::string>& targets)
{
    net::HttpSettings settings;
    auto client = std::make_unique<net::HttpClient>(settings);
    std::vector<bool> broken;
    for (const std::string& url : targets) {
        const bool failed = !client->get(url).ok();
        broken.push_back(failed);
        if (failed)
            client = std::make_unique<net::HttpClient>(settings);
    }
    return broken;
}

// CPU time of the calling thread, in seconds.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Run
{
    double seconds = 0;
    double windowCpuSeconds = 0;
};

template<typename Work> Run measured(Work&& work)
{
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = threadCpuSeconds();
    work();
    return { static_cast<double>(clock.nsecsElapsed()) / 1e9, threadCpuSeconds() - cpuBefore };
}

// kManyTargets quick targets on `hosts` fresh peers, taken in turn; every 50th is missing.
struct ManyTargets
{
    explicit ManyTargets(int hosts)
    {
        for (int p = 0; p < hosts; ++p)
            peers.push_back(std::make_unique<testpeer::HttpPeer>(&answer));
        for (int i = 0; i < kManyTargets; ++i) {
            const std::string path
                = std::string(i % 50 == 7 ? "/missing" : "/page") + "?n=" + std::to_string(i);
            urls.push_back(peers[static_cast<std::size_t>(i % hosts)]->url(path));
            missing.push_back(i % 50 == 7);
        }
    }
    std::vector<std::unique_ptr<testpeer::HttpPeer>> peers;
    std::vector<std::string> urls;
    std::vector<bool> missing;
};

Run checkThroughWindow(Window& window, const ManyTargets& targets, BenchGoals& goals, const char* what)
{
    window.fill(targets.urls);
    const Run run = measured([&] { window.button("bLinkCheck")->click(); });
    goals.check(window.marks() == targets.missing, what);
    return run;
}

// The same targets through the bulk fetch alone, its signals received and dropped on this thread.
Run bareFetch(const ManyTargets& targets)
{
    return measured([&] {
        net::BulkGet fetch(targets.urls, LinkCheck::defaultSettings());
        QEventLoop loop;
        int answered = 0;
        QObject::connect(&fetch, &net::BulkGet::started, &loop, [](int) {});
        QObject::connect(
            &fetch, &net::BulkGet::done, &loop, [&](int, const net::HttpResult&) { ++answered; });
        QObject::connect(&fetch, &net::BulkGet::finished, &loop, &QEventLoop::quit);
        fetch.start();
        loop.exec();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    test_support::isolateUserFolders(home);
    QApplication app(argc, argv);

    std::vector<std::unique_ptr<testpeer::HttpPeer>> peers;
    for (int p = 0; p < kPeers; ++p)
        peers.push_back(std::make_unique<testpeer::HttpPeer>(&answer));
    std::vector<std::string> targets;
    for (int i = 0; i < kTargets; ++i)
        targets.push_back(peers[static_cast<std::size_t>(i % kPeers)]->url(pathOf(i)));

    Window window;
    window.fill(targets);
    QElapsedTimer clock;
    clock.start();
    window.button("bLinkCheck")->click(); // returns when the check is over
    const double programSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const std::vector<bool> programMarks = window.marks();

    clock.restart();
    const std::vector<bool> referenceMarks = sequentialMarks(targets);
    const double referenceSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    int broken = 0;
    for (const bool mark : programMarks)
        broken += mark;
    // Every missing page and nothing else is marked, by both ways.
    std::vector<bool> expectedMarks;
    for (int i = 0; i < kTargets; ++i)
        expectedMarks.push_back(pathOf(i).rfind("/missing", 0) == 0);
    BenchGoals goals;
    goals.check(programMarks == expectedMarks, "the program marked other targets than the missing ones");
    goals.check(referenceMarks == expectedMarks, "one request after another marked other targets");
    const bool sameMarks = programMarks == referenceMarks;
    std::printf("targets: %d on %d local hosts, %d answering after %d ms; broken: %d\n", kTargets, kPeers,
        kTargets / 10, kSlowAnswerMs, broken);
    std::printf("program (concurrent check):   %7.3f s\n", programSeconds);
    std::printf("reference (one after another): %7.3f s\n", referenceSeconds);
    std::printf("same marks: %s\n", sameMarks ? "yes" : "NO");

    // Stop: every target stalls; "停止" half a second in.
    std::vector<std::string> stalls;
    for (int i = 0; i < kTargets; ++i)
        stalls.push_back(
            peers[static_cast<std::size_t>(i % kPeers)]->url("/page?stall=1&n=" + std::to_string(i)));
    window.fill(stalls);
    QElapsedTimer sinceStop;
    QTimer::singleShot(500, [&] {
        sinceStop.start();
        window.button("bTeisi")->click();
    });
    window.button("bLinkCheck")->click();
    const double stopSeconds = static_cast<double>(sinceStop.nsecsElapsed()) / 1e9;
    const bool idle = window.button("bLinkCheck")->isEnabled();
    std::printf("stop to idle: %.1f ms (window idle: %s)\n", stopSeconds * 1000, idle ? "yes" : "NO");
    goals.check(sinceStop.isValid(), "the check ended before \"停止\" was clicked");
    goals.check(idle, "the window is not idle after the stop");

    // Many targets on few hosts: a host at its limit must cost nothing per waiting row. Each case
    // has peers of its own, so their threads are gone before the next.
    Run interleaved;
    {
        const ManyTargets onTwenty(20);
        interleaved = checkThroughWindow(window, onTwenty, goals, "10k on 20 hosts: wrong marks");
    }
    Run twoHosts;
    Run bare;
    {
        const ManyTargets onTwo(2);
        twoHosts = checkThroughWindow(window, onTwo, goals, "10k on 2 hosts: wrong marks");
        bare = bareFetch(onTwo);
    }
    std::printf("10k targets on 20 hosts in turn: %7.3f s, window thread CPU %6.3f s\n", interleaved.seconds,
        interleaved.windowCpuSeconds);
    std::printf("10k targets on 2 hosts:          %7.3f s, window thread CPU %6.3f s\n", twoHosts.seconds,
        twoHosts.windowCpuSeconds);
    std::printf("bulk fetch alone, 2 hosts:       %7.3f s, window thread CPU %6.3f s\n", bare.seconds,
        bare.windowCpuSeconds);

    goals.atLeast("link_check_speedup", referenceSeconds / programSeconds, 5);
    goals.below("link_check_stop_seconds", stopSeconds, 1, 4);
    goals.atMost("link_check_2_hosts_vs_20_hosts", twoHosts.seconds / interleaved.seconds, 1.5, 2);
    goals.atMost(
        "link_check_window_cpu_vs_bulk_alone", twoHosts.windowCpuSeconds / bare.windowCpuSeconds, 2, 2);
    return goals.exitCode();
}
