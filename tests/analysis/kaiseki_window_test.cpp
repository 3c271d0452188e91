// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The hourly graph: the window's layout, the bars of a day, and the button "時系列アクセス数"
// through the real main window against the scripts of the local test host.

#include "analysis/tfrm_kaiseki.h"
#include "shortening/rules/messages.h"
#include "tests/datalist/data_page_window.h"
#include "tests/support/sandbox_test_case.h"
#include "tests/support/settable_clock.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

using namespace datapage_test;
namespace msg = shortening::msg;

using HourValues = QMap<int, int>; // hour -> value; hours not named are 0

namespace {

// Tests the window of the hourly graph in two ways. The layout and bar tests build a TfrmKaiseki
// on its own with a settable clock; the others press bKaiseki in a real main window and look at
// the labels, the requests and the messages. shownOn copies the total, the counts and the bar
// heights into a plain struct, so that what a modal window showed can be compared after it has
// closed. kToday is the day the clock gives in these tests.
const QDate kToday(2026, 3, 7);

QString visitLine(const QString& when)
{
    return when + QStringLiteral("\t/s/abc\t\tMozilla/5.0\t127.0.0.1");
}

// Pads to the two digits the label names end with: hour 7 gives "07", as in lblTC07 and lblT07.
QString twoDigits(int hour)
{
    return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
}

struct Shown
{
    QString total;
    QStringList counts;
    QList<int> heights;
};

Shown shownOn(const TfrmKaiseki& graph)
{
    Shown shown;
    // Without digits the name is the day's total; with digits it is one hour's count.
    shown.total = control<QLabel>(graph, "lblTC")->text();
    for (int hour = 0; hour < 24; ++hour) {
        shown.counts << graph.findChild<QLabel*>(QStringLiteral("lblTC") + twoDigits(hour))->text();
        const QLabel* bar = graph.findChild<QLabel*>(QStringLiteral("lblT") + twoDigits(hour));
        // isHidden() tells whether the bar itself was hidden. isVisible() would be false for each
        // bar of a window that was never shown, as in barsFollowTheDay. A hidden bar counts as
        // height 0, whatever its geometry says.
        shown.heights << (bar->isHidden() ? 0 : bar->height());
    }
    return shown;
}

// Clicks the day of the calendar's shown month in its grid, as a user does.
void clickDay(QCalendarWidget& calendar, int day)
{
    // The calendar's grid is an internal table view, found by its type.
    auto* view = calendar.findChild<QTableView*>();
    QAbstractItemModel* model = view->model();
    // The grid also shows days of the neighbouring months. The first 1 starts the shown month and
    // the second ends it; without this flag, day 28 could match the tail of the month before.
    bool inMonth = false;
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const int shown = model->index(row, column).data().toInt();
            if (shown == 1)
                inMonth = !inMonth; // the 1 of the next month ends it
            if (inMonth && shown == day) {
                // visualRect gives viewport coordinates, so the click has to go to the viewport
                // and not to the view.
                const QRect cell = view->visualRect(model->index(row, column));
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                return;
            }
        }
    }
    // QFAIL marks the test as failed but returns from this helper only; the calling test goes on.
    QFAIL("day not in the calendar");
}

} // namespace

// Qt Test runs the private slots as tests. barsFollowTheDay_data is none itself: it is run first
// to supply the rows for the slot it is named after.
class KaisekiWindowTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:

    void windowHasItsFixedLayout();
    void barsFollowTheDay_data();
    void barsFollowTheDay();

    void showsTheLogOfTheCurrentRowAndRedrawsWithoutARequest();
    void neverVisitedEntryShowsAnEmptyGraphWithoutAMessage();
    void refusesWithoutARowOrAServer();
};

void KaisekiWindowTest::windowHasItsFixedLayout()
{
    const test_support::SettableClock clock(kToday);
    TfrmKaiseki graph(clock);
    graph.dsp_form();
    graph.show();
    // The positions below are read once the window is on screen, when its layouts have been
    // applied.
    QVERIFY(QTest::qWaitForWindowExposed(&graph));
    QCOMPARE(graph.windowTitle(), QStringLiteral("アクセスカウント"));
    QCOMPARE(graph.size(), QSize(721, 571));
    // Equal limits are what makes the size fixed; the size alone would not show it.
    QCOMPARE(graph.minimumSize(), graph.maximumSize());
    QVERIFY(!(graph.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(control<QCalendarWidget>(graph, "MonthCalendar1")->selectedDate(), kToday);
    QCOMPARE(control<QPushButton>(graph, "SpeedButton1")->text(), QStringLiteral("閉じる"));
    QCOMPARE(
        control<QPlainTextEdit>(graph, "memLog")->palette().color(QPalette::Base), QColor(230, 230, 230));
    QVERIFY(control<QPlainTextEdit>(graph, "memLog")->isReadOnly());

    for (int hour = 0; hour < 24; ++hour) {
        const auto* count = graph.findChild<QLabel*>(QStringLiteral("lblTC") + twoDigits(hour));
        const auto* bar = graph.findChild<QLabel*>(QStringLiteral("lblT") + twoDigits(hour));
        QVERIFY2(count && bar, qPrintable(twoDigits(hour)));
        // Before any log is given, each hour shows a 0 and not an empty label.
        QCOMPARE(count->text(), QStringLiteral("0"));
        QCOMPARE(count->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // Hour 0 at the left, 30 pixels a column, the bar on the bottom edge of its 26 × 300 area.
        QCOMPARE(count->mapTo(&graph, QPoint(0, 0)), QPoint(30 * hour, 160));
        QCOMPARE(bar->parentWidget()->size(), QSize(26, 300));
        // The area of 26 pixels sits in the middle of its 30 pixel column: 2 + 26 + 2.
        QCOMPARE(bar->parentWidget()->mapTo(&graph, QPoint(0, 0)).x(), 30 * hour + 2);
        QCOMPARE(bar->width(), 26);
        QCOMPARE(bar->palette().color(QPalette::Window), QColor(140, 213, 148));
        QVERIFY(qobject_cast<QFrame*>(bar->parentWidget()->parentWidget()));
    }
    QCOMPARE(control<QLabel>(graph, "lblTC")->text(), QStringLiteral("0"));
}

void KaisekiWindowTest::barsFollowTheDay_data()
{
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("total");
    QTest::addColumn<HourValues>("counts");
    QTest::addColumn<HourValues>("heights");

    // The visit of 2025/03/07 has the right month and day but the wrong year, so it checks that
    // the whole date is compared. With scale 10 the heights are 2 × 300 / 10 = 60 and 1 × 300 / 10
    // = 30.
    QTest::newRow("3 visits of the day and 2 of other days: scale 10")
        << QStringList({ visitLine("2026/03/07 07:05:00"), visitLine("2026/03/07 07:40:00"),
               visitLine("2026/03/06 07:10:00"), visitLine("2026/03/07 23:59:00"),
               visitLine("2025/03/07 12:00:00") })
        << QStringLiteral("3") << HourValues { { 7, 2 }, { 23, 1 } } << HourValues { { 7, 60 }, { 23, 30 } };
    // Visits at 15:00 to 15:10, one more than scale 10 can hold, so the scale goes to 100 and the
    // bar to 11 × 300 / 100 = 33.
    QStringList eleven;
    for (int i = 0; i < 11; ++i)
        eleven << visitLine(QStringLiteral("2026/03/07 15:%1:00").arg(i, 2, 10, QLatin1Char('0')));
    QTest::newRow("11 visits in one hour: scale 100")
        << eleven << QStringLiteral("11") << HourValues { { 15, 11 } } << HourValues { { 15, 33 } };
    QStringList crowd(250000, QStringLiteral("2026/03/07 03:00:00"));
    // 250000 × 300 / 100000 = 750. The label really gets this height; its parent of 300 pixels
    // clips what shows.
    QTest::newRow("250000 visits in one hour: scale 100000, cut off by the area")
        << crowd << QStringLiteral("250000") << HourValues { { 3, 250000 } } << HourValues { { 3, 750 } };
}

void KaisekiWindowTest::barsFollowTheDay()
{
    QFETCH(QStringList, log);
    QFETCH(QString, total);
    QFETCH(HourValues, counts);
    QFETCH(HourValues, heights);
    const test_support::SettableClock clock(kToday);
    TfrmKaiseki graph(clock);
    // The window is not put on screen here: showLog alone has to fill the labels, the bars and the
    // memo.
    graph.showLog(QStringLiteral("http://s.example/abc"), QStringLiteral("http://t.example/"),
        log.join(QStringLiteral("\r\n")));

    const Shown shown = shownOn(graph);
    QCOMPARE(shown.total, total);
    for (int hour = 0; hour < 24; ++hour) {
        // value() gives 0 for an hour the map does not name, so the 24 hours are all checked, the
        // empty ones too.
        QCOMPARE(shown.counts[hour], QString::number(counts.value(hour)));
        const QLabel* bar = graph.findChild<QLabel*>(QStringLiteral("lblT") + twoDigits(hour));
        QCOMPARE(shown.heights[hour], heights.value(hour));
        // bottom() is top + height - 1, so the last pixel row of a 300 pixel area is 299. The 750
        // pixel bar therefore starts at -450 and grows out of the top.
        if (heights.value(hour) > 0)
            QCOMPARE(bar->geometry().bottom(), 299); // stands on the bottom edge
    }
    QCOMPARE(control<QLabel>(graph, "lblURL1")->text(), QStringLiteral("http://s.example/abc"));
    // The memo holds one line for each visit of the day. A data row without visits would not fit
    // this check, since an empty QPlainTextEdit still has one block.
    QCOMPARE(control<QPlainTextEdit>(graph, "memLog")->blockCount(), total.toInt());
}

void KaisekiWindowTest::showsTheLogOfTheCurrentRowAndRedrawsWithoutARequest()
{
    DataPageWindow w(env(), "graph");
    auto* graph = w.window().findChild<TfrmKaiseki*>();
    QVERIFY(graph);
    w.clock().setToday(kToday);
    // The graph window already exists in the main window when the clock is set, so this comes
    // after setToday.
    graph->dsp_form();
    QVERIFY(w.shortenOnSite("http://example.com/one", "graph1"));
    // Three visits on the 7th and one on the 6th, with plain LF line ends, unlike the CR LF of the
    // bar tests.
    w.site().write("log/graph1/log.php",
        "2026/03/07 07:05:00\t/x\t\tUA\t127.0.0.1\n2026/03/07 07:40:00\t/x\t\tUA\t127.0.0.1\n"
        "2026/03/06 09:00:00\t/x\t\tUA\t127.0.0.1\n2026/03/07 23:59:00\t/x\t\tUA\t127.0.0.1\n");
    // A second row with another URL: taking the first row instead of the current one would show in
    // the labels.
    w.addRow({ QStringLiteral("other1"), QStringLiteral("http://example.com/zero") });
    const int row = w.addRow({ QStringLiteral("graph1"), QStringLiteral("http://example.com/one") });
    w.showDataPage();
    w.selectAlso(row);

    const auto requestsBefore = w.site().webAccessLog().size();
    std::size_t requestsAfterOpening = 0;
    Shown today;
    Shown dayBefore;
    QString memoOfDayBefore;
    // The click opens the modal window and does not return until it is closed, so the second
    // function does its work while the window is open.
    const bool opened = withModal(
        *graph, [&] { QTest::mouseClick(w.find<QPushButton>("bKaiseki"), Qt::LeftButton); },
        [&] {
            // The button is off while the graph is open. A failing check in here leaves only this
            // function, which is why the copied values are compared after the window has closed.
            QVERIFY(!w.find<QPushButton>("bKaiseki")->isEnabled());
            today = shownOn(*graph);
            QCOMPARE(control<QLabel>(*graph, "lblURL1")->text(),
                QString::fromStdString(w.site().url()) + "graph1");
            QCOMPARE(control<QLabel>(*graph, "lblURL2")->text(), QStringLiteral("http://example.com/one"));
            // Taken before the click in the calendar, so a request caused by that click would show
            // in the later count.
            requestsAfterOpening = w.site().webAccessLog().size();
            clickDay(*control<QCalendarWidget>(*graph, "MonthCalendar1"), 6);
            // The same window after the click on the 6th: the day changes, the log stays.
            dayBefore = shownOn(*graph);
            memoOfDayBefore = control<QPlainTextEdit>(*graph, "memLog")->toPlainText();
        });
    QVERIFY(opened);
    QVERIFY(w.prompts().messages().isEmpty());
    QVERIFY(w.find<QPushButton>("bKaiseki")->isEnabled());

    // 07:05, 07:40 and 23:59 are the visits of the 7th; two of them share hour 7.
    QCOMPARE(today.total, QStringLiteral("3"));
    QCOMPARE(today.counts[7], QStringLiteral("2"));
    QCOMPARE(today.counts[23], QStringLiteral("1"));
    QCOMPARE(today.heights[7], 60);
    QCOMPARE(dayBefore.total, QStringLiteral("1"));
    QCOMPARE(dayBefore.counts[9], QStringLiteral("1"));
    QCOMPARE(dayBefore.counts[7], QStringLiteral("0"));
    // The memo shows just the line of the chosen day, without a line end after it.
    QCOMPARE(memoOfDayBefore, QStringLiteral("2026/03/06 09:00:00\t/x\t\tUA\t127.0.0.1"));
    // check, logout, login form, password, shortening form, log: and nothing for the calendar.
    QVERIFY(requestsAfterOpening > requestsBefore);
    QCOMPARE(w.site().webAccessLog().size(), requestsAfterOpening);
}

void KaisekiWindowTest::neverVisitedEntryShowsAnEmptyGraphWithoutAMessage()
{
    DataPageWindow w(env(), "graph-none");
    auto* graph = w.window().findChild<TfrmKaiseki*>();
    w.clock().setToday(kToday);
    // A row whose log folder does not exist: logget.php answers 404.
    w.selectAlso(w.addRow({ QStringLiteral("nolog1"), QStringLiteral("http://example.com/") }));
    w.showDataPage();
    Shown shown;
    QVERIFY(withModal(
        *graph, [&] { QTest::mouseClick(w.find<QPushButton>("bKaiseki"), Qt::LeftButton); },
        [&] { shown = shownOn(*graph); }));
    // A missing log is the normal state of an entry nobody has visited, so the graph opens without
    // a message.
    QVERIFY(w.prompts().messages().isEmpty());
    QCOMPARE(shown.total, QStringLiteral("0"));
    QCOMPARE(shown.counts, QStringList(24, QStringLiteral("0")));
    // The body of the 404 answer must not be taken for a log.
    QVERIFY(graph->logText().isEmpty());
}

// These clicks run without withModal, so each refusal has to come before the graph opens; an
// opened modal window would hold the test inside the click.
void KaisekiWindowTest::refusesWithoutARowOrAServer()
{
    {
        DataPageWindow w(env(), "graph-norow");
        // The row is added but not selected, which is the case under test.
        w.addRow({ QStringLiteral("abc1"), QStringLiteral("http://example.com/") });
        QTest::mouseClick(w.find<QPushButton>("bKaiseki"), Qt::LeftButton);
        QCOMPARE(w.prompts().messages(), QStringList({ msg::notSelected.toString() }));
    }
    {
        DataPageWindow w(env(), "graph-noserver", DataPageWindow::Servers::None);
        // Here the row is selected, so the missing server is the only reason left to refuse.
        w.selectAlso(w.addRow({ QStringLiteral("abc1"), QStringLiteral("http://example.com/") }));
        QTest::mouseClick(w.find<QPushButton>("bKaiseki"), Qt::LeftButton);
        QCOMPARE(w.prompts().messages(), QStringList({ msg::noServer.toString() }));
        QVERIFY(w.find<QPushButton>("bKaiseki")->isEnabled());
    }
    {
        // The scripts do not answer: a folder without them.
        DataPageWindow w(env(), "graph-dead");
        // The host still answers, but not with the page of the scripts, so this reaches the check
        // of the scripts and is not a failed connection.
        w.site().write("index.php", "<?php echo 'nothing here';");
        w.selectAlso(w.addRow({ QStringLiteral("abc1"), QStringLiteral("http://example.com/") }));
        QTest::mouseClick(w.find<QPushButton>("bKaiseki"), Qt::LeftButton);
        QCOMPARE(w.prompts().messages(), QStringList({ msg::scriptNotRunning.toString() }));
        // The button must be on again after the refusal, or the user could not try once more.
        QVERIFY(w.find<QPushButton>("bKaiseki")->isEnabled());
    }
}

int main(int argc, char* argv[])
{
    return runIsolated<KaisekiWindowTest>(argc, argv);
}

#include "kaiseki_window_test.moc"
