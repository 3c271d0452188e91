// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The dialog "参照元・ブラウザ" through the real main window: real visits with chosen Referer
// and User-Agent headers on the local test host, older and damaged lines put into the log, the
// counts of every period, the CSV file, and the refusals the hourly graph also makes.

#include "analysis/visitors/rules/visit_log.h"
#include "analysis/visitors/visitors_dialog.h"
#include "platform/codepage.h"
#include "shortening/rules/messages.h"
#include "tests/analysis/row_menu_driver.h"
#include "tests/datalist/data_page_window.h"
#include "tests/support/sandbox_test_case.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

using namespace datapage_test;
namespace msg = shortening::msg;

namespace {

const char* const kChrome
    = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/120.0.0.0 Safari/537.36";
const char* const kIphone
    = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, "
      "like Gecko) Version/17.1 Mobile/15E148 Safari/604.1";
const char* const kAndroid
    = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/120.0.6099.144 Mobile Safari/537.36";
const char* const kFirefox = "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0";

// name -> count, in the order shown
using Counts = QList<QPair<QString, QString>>;

Counts shownIn(const VisitorsDialog& dialog, const char* list)
{
    Counts counts;
    const auto* view = control<QTreeWidget>(dialog, list);
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        counts << qMakePair(view->topLevelItem(i)->text(0), view->topLevelItem(i)->text(1));
    return counts;
}

struct Shown
{
    QString total;
    Counts sites, browsers, devices;
};

Shown shownOn(const VisitorsDialog& dialog)
{
    return { control<QLabel>(dialog, "lblVisitTotal")->text(), shownIn(dialog, "LvVisitSites"),
        shownIn(dialog, "LvVisitBrowsers"), shownIn(dialog, "LvVisitDevices") };
}

Counts counts(std::initializer_list<std::pair<const char*, int>> list)
{
    Counts result;
    for (const auto& [name, count] : list)
        result << qMakePair(QString::fromUtf8(name), QString::number(count));
    return result;
}

QString logLine(const QDate& day, const char* referrer, const char* agent)
{
    return day.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 12:00:00\t/s/x\t")
        + QString::fromUtf8(referrer) + u'\t' + QString::fromUtf8(agent) + QStringLiteral("\t127.0.0.1\n");
}

} // namespace

class VisitorsWindowTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:

    void countsRealVisitsPerPeriodAndSavesThem();
    void neverVisitedEntryShowsNothingWithoutAMessage();
    void refusesLikeTheHourlyGraph();
};

void VisitorsWindowTest::countsRealVisitsPerPeriodAndSavesThem()
{
    DataPageWindow w(env(), "visitors");
    QVERIFY(w.shortenOnSite("http://example.com/landing", "vis1"));
    const struct
    {
        std::string referrer;
        const char* agent;
        int times;
    } visits[] = {
        { "https://www.google.co.jp/search?q=a&b=c", kChrome, 3 },
        { "https://blog.example.net/entry?id=1&x=<b>\"", kIphone, 2 },
        { "", kAndroid, 2 },
        { "https://long.example.org/" + std::string(5000, 'a'), kFirefox, 1 },
        { "not a url <script>alert(1)</script>", "<b>bold</b>", 1 },
        { "http://WWW.Google.co.jp/", "", 1 },
    };
    for (const auto& visit : visits) {
        for (int i = 0; i < visit.times; ++i) {
            script_test::HttpClient visitor;
            visitor.setReferer(visit.referrer);
            visitor.setUserAgent(visit.agent);
            QCOMPARE(visitor.get(w.site().url() + "vis1").status, 302L);
        }
    }
    // Today is the day on the server's clock that the visits carry.
    const std::string realVisits = w.site().read("log/vis1/log.php");
    const QDate today = visitors::visitDay(QString::fromStdString(realVisits.substr(0, 19)));
    QVERIFY(today.isValid());
    const QString older = logLine(today.addDays(-3), "https://old.example/", kChrome)
        + logLine(today.addDays(-3), "https://old.example/", kChrome)
        + logLine(today.addDays(-20), "https://older.example/", kIphone)
        + logLine(today.addDays(-100), "", kChrome);
    const QString damaged = QStringLiteral("garbage\n") + QStringLiteral("2026/01/01 10:00:00\t/s/vis1\t\n")
        + logLine(QDate(), "https://bad.example/", kChrome);
    w.site().write("log/vis1/log.php", older.toStdString() + realVisits + damaged.toStdString());

    const int row = w.addRow({ QStringLiteral("vis1"), QStringLiteral("http://example.com/<b>landing</b>") });
    w.showDataPage();
    auto* dialog = w.window().findChild<VisitorsDialog*>();
    // The calendar looks like the one of the hourly graph: no week numbers in either.
    const auto* graphCalendar = w.window().findChild<QCalendarWidget*>(QStringLiteral("MonthCalendar1"));
    const auto* dayCalendar = dialog->findChild<QCalendarWidget*>(QStringLiteral("calVisitDay"));
    QVERIFY(graphCalendar && dayCalendar);
    QCOMPARE(dayCalendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    QCOMPARE(graphCalendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    QCOMPARE(dayCalendar->firstDayOfWeek(), graphCalendar->firstDayOfWeek());
    QCOMPARE(dayCalendar->horizontalHeaderFormat(), graphCalendar->horizontalHeaderFormat());
    w.clock().setToday(today);
    const QString csvPath = w.workFolder() + QStringLiteral("/visitors.csv");
    w.prompts().answerSaveFile(csvPath);

    Shown ofToday, ofWeek, ofMonth, ofAll, ofOldDay;
    QString footnote, caption, targetShown;
    const auto requestsBefore = w.site().webAccessLog().size();
    std::size_t requestsOpened = 0;
    QVERIFY(withModal(
        *dialog,
        [&] { QVERIFY(row_menu_test::chooseFromRowMenu(w.list(), row, QStringLiteral("参照元・ブラウザ"))); },
        [&] {
            requestsOpened = w.site().webAccessLog().size();
            caption = dialog->windowTitle();
            targetShown = control<QLabel>(*dialog, "lblVisitURL2")->text();
            QCOMPARE(control<QLabel>(*dialog, "lblVisitURL2")->textFormat(), Qt::PlainText);
            footnote = control<QLabel>(*dialog, "lblVisitDamaged")->text();
            ofToday = shownOn(*dialog);
            QTest::mouseClick(control<QRadioButton>(*dialog, "rdoVisit7"), Qt::LeftButton);
            ofWeek = shownOn(*dialog);
            // The CSV file holds the counts shown.
            QTest::mouseClick(control<QPushButton>(*dialog, "bVisitCsv"), Qt::LeftButton);
            QTest::mouseClick(control<QRadioButton>(*dialog, "rdoVisit30"), Qt::LeftButton);
            ofMonth = shownOn(*dialog);
            QTest::mouseClick(control<QRadioButton>(*dialog, "rdoVisitAll"), Qt::LeftButton);
            ofAll = shownOn(*dialog);
            // Choosing a day in the calendar shows that day.
            control<QCalendarWidget>(*dialog, "calVisitDay")->setSelectedDate(today.addDays(-3));
            QVERIFY(control<QRadioButton>(*dialog, "rdoVisitDay")->isChecked());
            ofOldDay = shownOn(*dialog);
        }));
    QVERIFY(w.prompts().messages().isEmpty());
    QCOMPARE(caption, QStringLiteral("参照元・ブラウザ"));
    QCOMPARE(targetShown, QStringLiteral("http://example.com/<b>landing</b>"));
    QCOMPARE(footnote, QStringLiteral("※ 記録の読み取れない 3 行は数えていません."));
    // One fetch; the periods are counted from it.
    QVERIFY(requestsOpened > requestsBefore);
    QCOMPARE(w.site().webAccessLog().size(), requestsOpened);

    QCOMPARE(ofToday.total, QStringLiteral("10"));
    QCOMPARE(ofToday.sites,
        counts({ { "www.google.co.jp", 4 }, { "(直接)", 2 }, { "blog.example.net", 2 }, { "(不明)", 1 },
            { "long.example.org", 1 } }));
    QCOMPARE(ofToday.browsers,
        counts({ { "Chrome", 5 }, { "Safari", 2 }, { "(なし)", 1 }, { "Firefox", 1 }, { "その他", 1 } }));
    QCOMPARE(ofToday.devices, counts({ { "スマートフォン", 4 }, { "パソコン", 4 }, { "不明", 2 } }));

    QCOMPARE(ofWeek.total, QStringLiteral("12"));
    QCOMPARE(ofWeek.sites.first(), qMakePair(QStringLiteral("www.google.co.jp"), QStringLiteral("4")));
    QVERIFY(ofWeek.sites.contains(qMakePair(QStringLiteral("old.example"), QStringLiteral("2"))));
    QCOMPARE(ofWeek.browsers.first(), qMakePair(QStringLiteral("Chrome"), QStringLiteral("7")));
    QCOMPARE(ofMonth.total, QStringLiteral("13"));
    QVERIFY(ofMonth.sites.contains(qMakePair(QStringLiteral("older.example"), QStringLiteral("1"))));
    QCOMPARE(ofAll.total, QStringLiteral("14"));
    QCOMPARE(ofAll.sites.first(), qMakePair(QStringLiteral("www.google.co.jp"), QStringLiteral("4")));
    QCOMPARE(ofAll.sites[1], qMakePair(QStringLiteral("(直接)"), QStringLiteral("3")));
    QCOMPARE(ofOldDay.total, QStringLiteral("2"));
    QCOMPARE(ofOldDay.sites, counts({ { "old.example", 2 } }));

    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList csvLines
        = codepage::fromCp932(csv.readAll().toStdString()).split(QStringLiteral("\r\n"));
    QCOMPARE(csvLines.first(), QStringLiteral("\"区分\",\"項目\",\"アクセス数\""));
    QCOMPARE(w.window().statusBar()->currentMessage(),
        QDir::toNativeSeparators(csvPath) + QStringLiteral(" に保存しました."));
    QVERIFY(csvLines.contains(QStringLiteral("\"参照元\",\"old.example\",\"2\"")));
    QVERIFY(csvLines.contains(QStringLiteral("\"ブラウザ\",\"Chrome\",\"7\"")));
    QCOMPARE(csvLines.size(), 1 + ofWeek.sites.size() + ofWeek.browsers.size() + ofWeek.devices.size() + 1);
    QCOMPARE(w.prompts().records().front().file.fileName, QStringLiteral("vis1_参照元・ブラウザ.csv"));
    QVERIFY(w.prompts().records().front().file.kind == prompts::FileKind::VisitorsCsv);
}

void VisitorsWindowTest::neverVisitedEntryShowsNothingWithoutAMessage()
{
    DataPageWindow w(env(), "visitors-none");
    const int row = w.addRow({ QStringLiteral("nolog1"), QStringLiteral("http://example.com/") });
    w.showDataPage();
    auto* dialog = w.window().findChild<VisitorsDialog*>();
    Shown shown;
    bool footnoteShown = true;
    QVERIFY(withModal(
        *dialog,
        [&] { QVERIFY(row_menu_test::chooseFromRowMenu(w.list(), row, QStringLiteral("参照元・ブラウザ"))); },
        [&] {
            shown = shownOn(*dialog);
            footnoteShown = control<QLabel>(*dialog, "lblVisitDamaged")->isVisible();
        }));
    QVERIFY(w.prompts().messages().isEmpty());
    QCOMPARE(shown.total, QStringLiteral("0"));
    QVERIFY(shown.sites.isEmpty() && shown.browsers.isEmpty() && shown.devices.isEmpty());
    QVERIFY(!footnoteShown);
}

void VisitorsWindowTest::refusesLikeTheHourlyGraph()
{
    {
        DataPageWindow w(env(), "visitors-norow");
        w.addRow({ QStringLiteral("abc1"), QStringLiteral("http://example.com/") });
        w.window().findChild<QAction*>(QStringLiteral("mnuVisitors"))->trigger();
        QCOMPARE(w.prompts().messages(), QStringList({ msg::notSelected.toString() }));
    }
    {
        DataPageWindow w(env(), "visitors-noserver", DataPageWindow::Servers::None);
        w.selectAlso(w.addRow({ QStringLiteral("abc1"), QStringLiteral("http://example.com/") }));
        w.window().findChild<QAction*>(QStringLiteral("mnuVisitors"))->trigger();
        QCOMPARE(w.prompts().messages(), QStringList({ msg::noServer.toString() }));
    }
    {
        DataPageWindow w(env(), "visitors-dead");
        w.site().write("index.php", "<?php echo 'nothing here';");
        w.selectAlso(w.addRow({ QStringLiteral("abc1"), QStringLiteral("http://example.com/") }));
        auto* entry = w.window().findChild<QAction*>(QStringLiteral("mnuVisitors"));
        entry->trigger();
        QCOMPARE(w.prompts().messages(), QStringList({ msg::scriptNotRunning.toString() }));
        QVERIFY(entry->isEnabled());
    }
}

int main(int argc, char* argv[])
{
    return runIsolated<VisitorsWindowTest>(argc, argv);
}

#include "visitors_window_test.moc"
