// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The dialog "参照元・ブラウザ" through the real main window: real visits with chosen Referer
// and User-Agent headers on the local test host, older and damaged lines put into the log, the
// counts of every period, the classes of visitors (the program's own address apart from a second
// loopback address), the visitors, the daily chart, the CSV file, and the refusals the hourly
// graph also makes.

#include "analysis/visitors/daily_chart.h"
#include "analysis/visitors/rules/own_addresses.h"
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
#include <QFileInfo>
#include <QStandardPaths>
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
    void classesVisitorsAndDaysOfRealVisits();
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
    // The four classes and the visitors follow the groups that were there first.
    QCOMPARE(csvLines.size(), 1 + ofWeek.sites.size() + ofWeek.browsers.size() + ofWeek.devices.size() + 5 + 1);
    // The visits of today came from the program's own address; those of three days ago did not.
    QVERIFY(csvLines.contains(QStringLiteral("\"分類\",\"自分\",\"10\"")));
    QCOMPARE(w.prompts().records().front().file.fileName, QStringLiteral("vis1_参照元・ブラウザ.csv"));
    QVERIFY(w.prompts().records().front().file.kind == prompts::FileKind::VisitorsCsv);
}

void VisitorsWindowTest::classesVisitorsAndDaysOfRealVisits()
{
    DataPageWindow w(env(), "visitors-classes");
    QVERIFY(w.shortenOnSite("http://example.com/landing", "cls1"));
    // The program reaches the host from 127.0.0.1: visits from there are the user's own.
    const struct
    {
        const char* from;
        const char* agent;
        int times;
    } visits[] = {
        { "127.0.0.2", kChrome, 2 }, // one visitor twice
        { "127.0.0.2", kIphone, 1 },
        { "127.0.0.2", "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)", 1 },
        { "127.0.0.2", "curl/8.5.0", 1 },
        { "127.0.0.2", "Slackbot-LinkExpanding 1.0 (+https://api.slack.com/robots)", 1 },
        { "127.0.0.2", "facebookexternalhit/1.1;line-poker/1.0", 1 },
        { "127.0.0.1", kFirefox, 2 },
    };
    for (const auto& visit : visits) {
        for (int i = 0; i < visit.times; ++i) {
            script_test::HttpClient visitor;
            visitor.setSourceAddress(visit.from);
            visitor.setUserAgent(visit.agent);
            QCOMPARE(visitor.get(w.site().url() + "cls1").status, 302L);
        }
    }
    const std::string realVisits = w.site().read("log/cls1/log.php");
    QVERIFY(realVisits.find("\t127.0.0.2\n") != std::string::npos);
    const QDate today = visitors::visitDay(QString::fromStdString(realVisits.substr(0, 19)));
    QVERIFY(today.isValid());
    // An older visit from the program's address was no own visit: it had not been seen then.
    w.site().write("log/cls1/log.php",
        (logLine(today.addDays(-50), "", kChrome) + logLine(today.addDays(-50), "", kChrome)).toStdString()
            + realVisits);

    // The rest of the list, for the overview: people's visits of another link, one without a log.
    QString others;
    for (int i = 0; i < 4; ++i)
        others += logLine(today, "", kChrome).replace(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"));
    others += logLine(today.addDays(-10), "", kIphone).replace(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"));
    w.site().write("log/other1/log.php", others.toStdString());
    w.addRow({ QStringLiteral("other1"), QStringLiteral("http://example.com/other") });
    const int row = w.addRow({ QStringLiteral("cls1"), QStringLiteral("http://example.com/landing") });
    w.addRow({ QStringLiteral("quiet1"), QStringLiteral("http://example.com/quiet") });
    w.showDataPage();
    const auto logsRequests = [&w] {
        std::size_t requests = 0;
        for (const std::string& line : w.site().webAccessLog())
            requests += line.find("logget.php?mode=logs") != std::string::npos;
        return requests;
    };
    auto* dialog = w.window().findChild<VisitorsDialog*>();
    w.clock().setToday(today);
    Counts classesToday, classesQuarter;
    QString visitorsToday, visitorsQuarter;
    std::vector<visitors::DayCount> chartToday, chartMonth, chartQuarter, listDays;
    Counts topToday, topMonth;
    QVERIFY(withModal(
        *dialog,
        [&] {
            QVERIFY(row_menu_test::chooseFromRowMenu(w.list(), row, QStringLiteral("参照元・ブラウザ")));
        },
        [&] {
            const auto* chart = control<DailyChart>(*dialog, "chtVisitDaily");
            classesToday = shownIn(*dialog, "LvVisitClasses");
            visitorsToday = control<QLabel>(*dialog, "lblVisitUnique")->text();
            chartToday = chart->days();
            listDays = control<DailyChart>(*dialog, "chtListDaily")->days();
            topToday = shownIn(*dialog, "LvListTop");
            QTest::mouseClick(control<QRadioButton>(*dialog, "rdoVisit30"), Qt::LeftButton);
            chartMonth = chart->days();
            topMonth = shownIn(*dialog, "LvListTop");
            QTest::mouseClick(control<QRadioButton>(*dialog, "rdoVisit90"), Qt::LeftButton);
            classesQuarter = shownIn(*dialog, "LvVisitClasses");
            visitorsQuarter = control<QLabel>(*dialog, "lblVisitUnique")->text();
            chartQuarter = chart->days();
        }));
    QVERIFY(w.prompts().messages().isEmpty());
    QCOMPARE(classesToday, counts({ { "人", 3 }, { "ボット", 2 }, { "プレビュー", 2 }, { "自分", 2 } }));
    // The overview of the list: people's visits of every link per day over 30 days, the busiest
    // links of the period; all logs in one request.
    QCOMPARE(logsRequests(), std::size_t { 1 });
    QCOMPARE(listDays.size(), std::size_t { 30 });
    QCOMPARE(listDays.back(), (visitors::DayCount { today, 7, 0, 0 }));
    QCOMPARE(listDays[19], (visitors::DayCount { today.addDays(-10), 1, 0, 0 }));
    const QString U = QString::fromStdString(w.site().url());
    QCOMPARE(topToday, Counts({ { U + QStringLiteral("other1"), QStringLiteral("4") }, { U + QStringLiteral("cls1"), QStringLiteral("3") } }));
    QCOMPARE(topMonth, Counts({ { U + QStringLiteral("other1"), QStringLiteral("5") }, { U + QStringLiteral("cls1"), QStringLiteral("3") } }));
    // Chrome and the iPhone from one address are two visitors; the two Chrome visits one.
    QCOMPARE(visitorsToday, QStringLiteral("7"));
    QCOMPARE(chartToday, std::vector<visitors::DayCount>({ { today, 3, 6, 7 } }));
    QCOMPARE(chartMonth.size(), std::size_t { 30 });
    QCOMPARE(chartMonth.back(), (visitors::DayCount { today, 3, 6, 7 }));
    QCOMPARE(chartMonth.front(), (visitors::DayCount { today.addDays(-29) }));
    QCOMPARE(classesQuarter, counts({ { "人", 5 }, { "ボット", 2 }, { "プレビュー", 2 }, { "自分", 2 } }));
    QCOMPARE(visitorsQuarter, QStringLiteral("8"));
    QCOMPARE(chartQuarter.size(), std::size_t { 90 });
    QCOMPARE(chartQuarter[39], (visitors::DayCount { today.addDays(-50), 2, 0, 1 }));

    // The program keeps the address it was seen at, for this server alone and this user alone.
    const QString scriptUrl = QString::fromStdString(w.site().url());
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vomra");
    QCOMPARE(visitors::OwnAddressStore(folder).load(scriptUrl),
        visitors::OwnAddresses({ { QStringLiteral("127.0.0.1"), today, today } }));
    const QFileInfo file(folder + QStringLiteral("/own-addresses"));
    QCOMPARE(file.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
        QFile::Permissions());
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
