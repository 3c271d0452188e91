// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The two counts of the data page through the real main window against the local test host: every
// line as "アクセス数", people's visits beside it (real visits of bots, preview fetchers and the
// program's own address left out; a second loopback address is someone else), sorted as numbers;
// and the logs kept between two "取得", so that the second fetches only what was appended, as the
// bytes on the host's access log show, and a log that shrank or was reset counts anew.

#include "core/shared/kanri_columns.h"
#include "datalist/rules/log_cache.h"
#include "tests/datalist/data_page_window.h"
#include "tests/support/sandbox_test_case.h"

#include <QDirIterator>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace datapage_test;

namespace {

const char* const kChrome = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                            "Chrome/131.0.0.0 Safari/537.36";

std::string entry(const std::string& shortString)
{
    return "http://example.com/" + shortString + "\t" + shortString + "\tmemo\t2010/05/09 07:03:00\t0\tcat";
}

// The body bytes of the answers to the logs requests of the site, as the web server logged them.
long long logRequestBytes(const script_test::Site& site)
{
    static const QRegularExpression answer(QStringLiteral("\"GET [^\"]*logget\\.php[^\"]*\" \\d{3} (\\d+|-)"));
    long long bytes = 0;
    for (const std::string& line : site.webAccessLog()) {
        const QRegularExpressionMatch match = answer.match(QString::fromStdString(line));
        if (match.hasMatch())
            bytes += match.captured(1).toLongLong();
    }
    return bytes;
}

void visit(DataPageWindow& w, const char* from, const char* agent, const std::string& shortString)
{
    script_test::HttpClient visitor;
    visitor.setSourceAddress(from);
    visitor.setUserAgent(agent);
    QCOMPARE(visitor.get(w.site().url() + shortString).status, 302L);
}

} // namespace

class VisitCountsWindowTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:
    void peoplesVisitsBesideEveryLine();
    void secondFetchTakesOnlyWhatWasAppended();
};

void VisitCountsWindowTest::peoplesVisitsBesideEveryLine()
{
    DataPageWindow w(env(), "counts-people");
    w.writeDataList({ entry("mix"), entry("many"), entry("none"), entry("nolog") });
    w.writeLog("mix", 0);
    w.writeLog("many", 12); // a visitor's browser of years ago
    w.writeLog("none", 0);
    for (int i = 0; i < 2; ++i)
        visit(w, "127.0.0.2", kChrome, "mix");
    visit(w, "127.0.0.2", "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)", "mix");
    visit(w, "127.0.0.2", "Twitterbot/1.0", "mix");
    visit(w, "127.0.0.2", "facebookexternalhit/1.1;line-poker/1.0", "mix");
    visit(w, "127.0.0.2", "curl/8.5.0", "mix");
    // The program reaches the host from 127.0.0.1: the user's own click.
    visit(w, "127.0.0.1", kChrome, "mix");

    w.download();
    QCOMPARE(w.prompts().messages(), QStringList { QStringLiteral("取得完了") });
    QStringList all;
    for (const QStringList& row : w.rows())
        all << row[datalist::kAccessCountColumn];
    QCOMPARE(all, QStringList({ "7", "12", "0", "0" }));
    QCOMPARE(w.humanCounts(), QStringList({ "2", "12", "0", "0" }));

    // The column sits beside "アクセス数" and says what it leaves out.
    QTreeView& list = w.list();
    const QAbstractItemModel& shown = *list.model();
    QCOMPARE(shown.headerData(datalist::kHumanCountColumn, Qt::Horizontal).toString(), QStringLiteral("人のアクセス"));
    QCOMPARE(list.header()->visualIndex(datalist::kHumanCountColumn),
        list.header()->visualIndex(datalist::kAccessCountColumn) + 1);
    const QString tip = shown.headerData(datalist::kHumanCountColumn, Qt::Horizontal, Qt::ToolTipRole).toString();
    for (const char* leftOut : { "ボット", "リンクプレビュー", "自分のクリック" })
        QVERIFY2(tip.contains(QString::fromUtf8(leftOut)), qPrintable(tip));

    // Sorted as numbers: 0, 0, 2, 12.
    w.showDataPage();
    const QRect section(list.header()->sectionViewportPosition(datalist::kHumanCountColumn), 0,
        list.header()->sectionSize(datalist::kHumanCountColumn), list.header()->height());
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, section.center());
    QCOMPARE(w.humanCounts(), QStringList({ "0", "0", "2", "12" }));
    QVERIFY(w.site().phpProblems().empty());
}

void VisitCountsWindowTest::secondFetchTakesOnlyWhatWasAppended()
{
    DataPageWindow w(env(), "counts-again");
    std::vector<std::string> entries;
    for (int i = 0; i < 30; ++i) {
        const std::string shortString = "link" + std::to_string(i);
        entries.push_back(entry(shortString));
        w.writeLog(shortString, 200);
    }
    w.writeDataList(entries);

    w.download();
    const long long first = logRequestBytes(w.site());
    QVERIFY(first > 30 * 200 * 40);
    QCOMPARE(w.rows().front()[datalist::kAccessCountColumn], QStringLiteral("200"));

    // Unchanged logs: under 5 % of the bytes again, the same counts.
    w.download();
    const long long second = logRequestBytes(w.site()) - first;
    QVERIFY2(second * 20 < first, qPrintable(QStringLiteral("%1 of %2 bytes").arg(second).arg(first)));
    QCOMPARE(w.rows().front()[datalist::kAccessCountColumn], QStringLiteral("200"));
    QCOMPARE(w.humanCounts().front(), QStringLiteral("200"));

    // A new visit, a log emptied and refilled with fewer lines, and one replaced by a longer
    // one: each counts as the server has it now.
    QCOMPARE(w.visit("link0"), 302L);
    w.writeLog("link1", 3);
    std::string replaced;
    for (int i = 0; i < 300; ++i)
        replaced += "2011/01/01 00:00:00\t/link2\t\tother agent\t192.0.2.1\n";
    w.site().write("log/link2/log.php", replaced);
    w.download();
    const std::vector<QStringList> rows = w.rows();
    QCOMPARE(rows[0][datalist::kAccessCountColumn], QStringLiteral("201"));
    QCOMPARE(rows[1][datalist::kAccessCountColumn], QStringLiteral("3"));
    QCOMPARE(rows[2][datalist::kAccessCountColumn], QStringLiteral("300"));
    QCOMPARE(rows[3][datalist::kAccessCountColumn], QStringLiteral("200"));

    // An access reset forgets the copy of that log.
    const QString scriptUrl = QString::fromStdString(w.site().url());
    QVERIFY(!datalist::LogCache(scriptUrl).bytes("link3").empty());
    w.select(3);
    w.prompts().answerQuestion(true);
    QTest::mouseClick(w.find<QPushButton>("bLOGDEL"), Qt::LeftButton);
    QCOMPARE(w.rows()[3][datalist::kAccessCountColumn], QStringLiteral("0"));
    QCOMPARE(w.humanCounts()[3], QStringLiteral("0"));
    QVERIFY(datalist::LogCache(scriptUrl).bytes("link3").empty());
    QVERIFY(!datalist::LogCache(scriptUrl).bytes("link4").empty());
    QVERIFY(w.site().phpProblems().empty());
}

int main(int argc, char* argv[])
{
    return runIsolated<VisitCountsWindowTest>(argc, argv);
}

#include "visit_counts_window_test.moc"
