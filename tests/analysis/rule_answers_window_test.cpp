// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The visits per rule in the dialog "参照元・ブラウザ" through the real main window: real visits
// of a short URL with a rotation and a device target on the local test host, counted per
// rotation target and device target for the period chosen; a short URL without rules shows no
// such list.

#include "analysis/visitors/rules/visit_log.h"
#include "analysis/visitors/visitors_dialog.h"
#include "tests/analysis/row_menu_driver.h"
#include "tests/datalist/data_page_window.h"
#include "tests/support/sandbox_test_case.h"

#include <QRadioButton>
#include <QTreeWidget>

using namespace datapage_test;

namespace {

// Checks how the visitors dialog counts visits by the rule target that answered them. Real
// requests make the server write its rule log, which the test then extends with two older lines
// and a damaged one; the day in the log's first line becomes the window's today, so server and
// window agree on the periods. The dialog is then opened from the row menu, once for a short URL
// with rules and once for one without, and its list is read while it is open.
const char* const kIphone = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15";
const char* const kChrome = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 Chrome/120.0.0.0";

struct Shown
{
    bool visible = false;
    QMap<QString, int> counts;
};

// Call it while the dialog is open, since isVisible() is false for a child of a hidden window. The
// rows are read even when the list is hidden, so leftover entries show up in counts.
Shown rulesShown(const VisitorsDialog& dialog)
{
    const auto* view = control<QTreeWidget>(dialog, "LvVisitRules");
    Shown shown { view->isVisible(), {} };
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        shown.counts[view->topLevelItem(i)->text(0)] = view->topLevelItem(i)->text(1).toInt();
    return shown;
}

} // namespace

class RuleAnswersWindowTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:
    void visitsPerVariantAndDevice()
    {
        DataPageWindow w(env(), "rule-answers");
        w.writeDataList({ line("http://example.com/plain", "rul1"), line("http://example.com/none", "nor1") });
        w.site().write("datalist_rules.php", "<?php __halt_compiler(); // datalist rules 1\n"
                                             "rul1\t302\t0\t\t\t\thttp://apps.example/\t\t\t1\thttp://a.example/\t1\t"
                                             "http://b.example/\n");
        // Three iPhone visits and ten Chrome visits: the first go to the iOS target, the others
        // are shared out by the rotation.
        for (int i = 0; i < 13; ++i) {
            script_test::HttpClient visitor;
            visitor.setUserAgent(i < 3 ? kIphone : kChrome);
            QCOMPARE(visitor.get(w.site().url() + "rul1").status, 302L);
        }
        // nor1 gets a visit too, so its hidden list can't be put down to having no visits.
        QCOMPARE(w.visit("nor1"), 302L);
        const std::string real = w.site().read("log/rul1/rules.php");
        const QDate today = visitors::visitDay(QString::fromStdString(real.substr(0, 19)));
        QVERIFY(today.isValid());
        // v2 three days back counts from the 7-day period on, fallback 40 days back just in the
        // whole log.
        const std::string older = today.addDays(-3).toString(QStringLiteral("yyyy/MM/dd")).toStdString() + " 10:00:00\tv2\n"
            + today.addDays(-40).toString(QStringLiteral("yyyy/MM/dd")).toStdString() + " 10:00:00\tfallback\n";
        w.site().write("log/rul1/rules.php", older + real + "damaged line\n");

        const int ruled = w.addRow({ QStringLiteral("rul1"), QStringLiteral("http://example.com/plain") });
        const int plain = w.addRow({ QStringLiteral("nor1"), QStringLiteral("http://example.com/none") });
        w.showDataPage();
        w.clock().setToday(today);
        auto* dialog = w.window().findChild<VisitorsDialog*>();
        Shown ofToday, ofWeek, ofAll, ofPlain;
        QVERIFY(withModal(
            *dialog,
            [&] { QVERIFY(row_menu_test::chooseFromRowMenu(w.list(), ruled, QStringLiteral("参照元・ブラウザ"))); },
            [&] {
                // No period is clicked first, so this relies on the dialog opening with today's.
                ofToday = rulesShown(*dialog);
                QTest::mouseClick(control<QRadioButton>(*dialog, "rdoVisit7"), Qt::LeftButton);
                ofWeek = rulesShown(*dialog);
                QTest::mouseClick(control<QRadioButton>(*dialog, "rdoVisitAll"), Qt::LeftButton);
                ofAll = rulesShown(*dialog);
            }));
        // Same dialog object as before, so entries of rul1 would still be there if it did not
        // empty the list.
        QVERIFY(withModal(
            *dialog,
            [&] { QVERIFY(row_menu_test::chooseFromRowMenu(w.list(), plain, QStringLiteral("参照元・ブラウザ"))); },
            [&] { ofPlain = rulesShown(*dialog); }));

        QVERIFY(ofToday.visible);
        QCOMPARE(ofToday.counts.value(QStringLiteral("iOS の転送先")), 3);
        const int one = ofToday.counts.value(QStringLiteral("ローテーション 1"));
        const int two = ofToday.counts.value(QStringLiteral("ローテーション 2"));
        QCOMPARE(one + two, 10);
        // A target without visits has no row: a split of 6 and 4 gives 3 rows with the iOS one, 10
        // and 0 gives 2.
        QCOMPARE(ofToday.counts.size(), (one > 0) + (two > 0) + 1);
        QCOMPARE(ofWeek.counts.value(QStringLiteral("ローテーション 2")), two + 1);
        QCOMPARE(ofAll.counts.value(QStringLiteral("期間外の転送先")), 1);
        QVERIFY(!ofPlain.visible);
        QVERIFY(ofPlain.counts.isEmpty());
    }
};

int main(int argc, char* argv[])
{
    return runIsolated<RuleAnswersWindowTest>(argc, argv);
}

#include "rule_answers_window_test.moc"
