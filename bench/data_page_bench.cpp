// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The data page with 1,000, 10,000 and 100,000 entries of 0 to 5 log lines each, through the
// program's own window (offscreen, Japanese locale) against the scripts of the local test host:
// download with counts, the sort by every column, a search, the CSV save and the uploads by HTTP
// and by FTP, each timed as a user waits for it (median of 5), with the longest time the window
// did not get to its timer; and the memory the list takes. Exits non-zero when a goal is missed
// or a step gave a wrong result.

#include "bench/bench_goal.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tfrm_main.h"
#include "tests/datalist/data_page_window.h"
#include "tests/server/script_host.h"
#include "tests/support/isolated_gui_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using datapage_test::DataPageWindow;

constexpr int kRuns = 5;
// The timer that tells how long the window went without getting to its events.
constexpr int kTickMs = 5;

struct Timed
{
    double ms = 0;
    double stallMs = 0;
};

// How long the step took and the longest gap between two turns of the window's event loop
// meanwhile, from the click to the end of its handler.
Timed timed(const std::function<void()>& step)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticker.start();
    clock.start();
    step();
    const qint64 end = clock.nsecsElapsed();
    longest = std::max(longest, end - last);
    return { static_cast<double>(end) / 1e6, static_cast<double>(longest) / 1e6 };
}

Timed median(std::vector<Timed> runs)
{
    const auto middle = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::vector<double> ms;
    std::vector<double> stalls;
    for (const Timed& run : runs) {
        ms.push_back(run.ms);
        stalls.push_back(run.stallMs);
    }
    return { middle(ms), middle(stalls) };
}

Timed medianOf(const std::function<void()>& step, const std::function<void()>& before = {})
{
    std::vector<Timed> runs;
    for (int run = 0; run < kRuns; ++run) {
        if (before)
            before();
        runs.push_back(timed(step));
    }
    return median(runs);
}

// The resident memory of the process.
double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

struct Entries
{
    std::vector<std::string> lines;
    std::vector<int> visits;
};

// Entries as publishers have them: targets of a shop, a memo, a category, a time stamp.
Entries entries(int count)
{
    Entries made;
    std::mt19937 random(static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i) {
        const std::string shortString = "e" + std::to_string(i);
        made.visits.push_back(static_cast<int>(random() % 6));
        made.lines.push_back(datapage_test::line(
            "http://shop.example/item?id=" + std::to_string(random() % 1000000) + "&ref=blog", shortString,
            "memo " + std::to_string(random() % 1000), "2026/03/07 10:00:00", "0",
            random() % 2 ? "ブログ" : "メルマガ"));
    }
    return made;
}

struct Figures
{
    Timed download;
    std::vector<Timed> sorts;
    Timed search;
    Timed csv;
    Timed uploadHttp;
    Timed uploadFtp;
    double bytesPerEntry = 0;
    double keptPerEntry = 0;
};

void click(DataPageWindow& w, const char* name)
{
    QTest::mouseClick(w.find<QPushButton>(name), Qt::LeftButton);
}

Figures measure(const SandboxEnv& env, int count, BenchGoals& goals)
{
    const std::string size = std::to_string(count);
    DataPageWindow w(env, ("bench-data-" + size).c_str());
    const Entries made = entries(count);
    w.writeDataList(made.lines);
    for (int i = 0; i < count; ++i)
        if (made.visits[static_cast<std::size_t>(i)] > 0)
            w.writeLog("e" + std::to_string(i), made.visits[static_cast<std::size_t>(i)]);
    w.showDataPage();
    w.useFtp(false);
    QApplication::processEvents();
    Figures figures;
    datalist::KanriModel& rows = w.model();

    // The first download against the empty list gives the memory the list takes.
    const double empty = residentBytes();
    const Timed first = timed([&] { w.download(); });
    figures.bytesPerEntry = (residentBytes() - empty) / count;
    bool countsRight = rows.count() == count;
    for (int i = 0; countsRight && i < count; ++i)
        countsRight = rows.text(i, datalist::kAccessCountColumn)
            == QString::number(made.visits[static_cast<std::size_t>(i)]);
    goals.check(countsRight, size + ": the download's rows or counts differ from the server's list");
    w.window().Dsp_NotStytoku();
    // The rows go on a thread of their own.
    QTest::qWait(1000);
    figures.keptPerEntry = (residentBytes() - empty) / count;

    std::vector<Timed> downloads { first };
    for (int run = 1; run < kRuns; ++run)
        downloads.push_back(timed([&] { w.download(); }));
    figures.download = median(downloads);
    goals.check(rows.count() == count, size + ": a later download lost rows");

    // Each column ascending, from the server's order; the headers as a user clicks them.
    QHeaderView* header = w.list().header();
    for (int column = 0; column < datalist::kKanriColumnCount; ++column) {
        const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
        figures.sorts.push_back(
            medianOf([&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at); }));
    }
    goals.check(rows.count() == count, size + ": the sort lost rows");

    // A term only the last row holds, from the top: the whole list is looked through.
    rows.setText(count - 1, datalist::kMemoColumn, QStringLiteral("only in the last row"));
    w.find<QLineEdit>("eKensaku")->setText(QStringLiteral("only in the last"));
    figures.search = medianOf([&] { click(w, "bKensaku"); });
    goals.check(
        w.selectedRows() == QList<int>({ count - 1 }), size + ": the search did not find the last row");

    const QString csv = QDir(w.workFolder()).filePath(QStringLiteral("bench.csv"));
    figures.csv = medianOf([&] { click(w, "bSave"); }, [&] { w.prompts().answerSaveFile(csv); });
    QFile saved(csv);
    goals.check(saved.open(QIODevice::ReadOnly) && saved.readAll().count("\r\n") == count + 1,
        size + ": the CSV file does not hold every row");

    const auto pending = [&] {
        w.find<QPushButton>("bUL")->setEnabled(true);
    };
    figures.uploadHttp = medianOf([&] { w.upload(); }, pending);
    goals.check(
        w.prompts().messages().contains(QStringLiteral("更新完了")), size + ": the HTTP upload failed");
    w.prompts().clear();
    w.useFtp(true);
    figures.uploadFtp = medianOf([&] { w.upload(); }, pending);
    goals.check(
        w.prompts().messages().contains(QStringLiteral("更新完了")), size + ": the FTP upload failed");
    std::size_t lines = 0;
    for (const char c : w.dataList())
        lines += c == '\n';
    goals.check(lines == static_cast<std::size_t>(count), size + ": the server's list lost entries");
    return figures;
}

void print(int count, const Figures& f)
{
    std::printf("%d entries (median of %d; stall = longest time without the window's timer)\n", count, kRuns);
    std::printf("  download + counts  %9.1f ms  stall %6.1f ms\n", f.download.ms, f.download.stallMs);
    for (std::size_t column = 0; column < f.sorts.size(); ++column)
        std::printf("  sort column %zu      %9.1f ms  stall %6.1f ms\n", column, f.sorts[column].ms,
            f.sorts[column].stallMs);
    std::printf("  search from top    %9.1f ms  stall %6.1f ms\n", f.search.ms, f.search.stallMs);
    std::printf("  CSV save           %9.1f ms  stall %6.1f ms\n", f.csv.ms, f.csv.stallMs);
    std::printf("  upload HTTP        %9.1f ms  stall %6.1f ms\n", f.uploadHttp.ms, f.uploadHttp.stallMs);
    std::printf("  upload FTP         %9.1f ms  stall %6.1f ms\n", f.uploadFtp.ms, f.uploadFtp.stallMs);
    std::printf("  memory             %9.0f bytes/entry after the download, %.0f after clearing\n",
        f.bytesPerEntry, f.keptPerEntry);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    test_support::isolateUserFolders(home);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const std::optional<SandboxEnv> env = loadSandboxEnv();
    if (!env) {
        std::fprintf(stderr, "the local test host is not running (LINTRAVO_SANDBOX)\n");
        return 1;
    }

    BenchGoals goals;
    // Other sizes may be given for a look at one of them; the goals need 1,000 and 100,000.
    std::vector<int> sizes = { 1000, 10000, 100000 };
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes.push_back(std::atoi(argv[i]));
    }
    std::vector<Figures> figures;
    for (const int count : sizes) {
        figures.push_back(measure(*env, count, goals));
        print(count, figures.back());
    }
    if (sizes.front() != 1000 || sizes.back() != 100000)
        return goals.exitCode();
    const Figures& large = figures.back();
    double slowestSort = 0;
    double longestStall = std::max({ large.download.stallMs, large.search.stallMs, large.csv.stallMs,
        large.uploadHttp.stallMs, large.uploadFtp.stallMs });
    for (const Timed& sort : large.sorts) {
        slowestSort = std::max(slowestSort, sort.ms);
        longestStall = std::max(longestStall, sort.stallMs);
    }
    goals.atMost("data_page_download_100k_ms", large.download.ms, 3000);
    goals.atMost("data_page_download_100k_stall_ms", large.download.stallMs, 100);
    goals.atMost("data_page_sort_100k_slowest_column_ms", slowestSort, 300);
    goals.atMost("data_page_search_100k_ms", large.search.ms, 50);
    goals.atMost("data_page_csv_100k_ms", large.csv.ms, 300);
    goals.atMost("data_page_upload_http_100k_ms", large.uploadHttp.ms, 1000);
    goals.atMost("data_page_upload_http_100k_stall_ms", large.uploadHttp.stallMs, 100);
    goals.atMost("data_page_upload_ftp_100k_ms", large.uploadFtp.ms, 1000);
    goals.atMost("data_page_upload_ftp_100k_stall_ms", large.uploadFtp.stallMs, 100);
    goals.atMost("data_page_longest_stall_100k_ms", longestStall, 100);
    goals.atMost("data_page_memory_100k_kb_per_entry", large.bytesPerEntry / 1024, 1, 2);
    goals.atMost("data_page_memory_kept_after_clear_100k_kb_per_entry", large.keptPerEntry / 1024, 0.1, 2);
    goals.atMost("data_page_download_100k_over_1k", large.download.ms / figures.front().download.ms, 120);
    return goals.exitCode();
}
