// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The rules of short URLs in the data page, in both transfer modes against the local test host:
// downloaded with the list and marked in it, edited through "転送ルール..." of the editor, and
// stored after the list by "▲更新" without losing rules another program stored meanwhile.

#include "datalist/rules/messages.h"
#include "datalist/rules_dialog.h"
#include "datalist/tfrm_sub2.h"
#include "tests/datalist/data_page_window.h"
#include "tests/support/sandbox_test_case.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QIcon>
#include <QTreeView>

using namespace datapage_test;
namespace msg = datalist::msg;

namespace {

const std::string kHead = "<?php __halt_compiler(); // datalist rules 1\n";
const std::string kIphone = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15";

TfrmSub2& editorOf(DataPageWindow& w)
{
    return *control<TfrmSub2>(w.window(), "frmSub2");
}

// Opens the editor of the selected row and, inside it, its rules dialog; `inside` runs there.
// Then OK of the rules dialog and, when `keep`, OK of the editor.
bool editRules(DataPageWindow& w, const std::function<void(RulesDialog&)>& inside, bool keep = true)
{
    TfrmSub2& editor = editorOf(w);
    bool opened = false;
    const bool editorOpened = withModal(
        editor, [&] { QTest::mouseClick(w.find<QAbstractButton>("bEdit"), Qt::LeftButton); },
        [&] {
            RulesDialog& rules = editor.rulesDialog();
            opened = withModal(
                rules, [&] { QTest::mouseClick(control<QAbstractButton>(editor, "bRules"), Qt::LeftButton); },
                [&] {
                    inside(rules);
                    QTest::mouseClick(
                        rules.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                });
            QTest::mouseClick(
                control<QAbstractButton>(editor, keep ? "SpeedButton4" : "SpeedButton1"), Qt::LeftButton);
        });
    return editorOpened && opened;
}

bool marked(DataPageWindow& w, int row)
{
    const QModelIndex cell = w.list().model()->index(row, 0);
    return !cell.data(Qt::DecorationRole).value<QIcon>().isNull()
        && cell.data(Qt::ToolTipRole).toString() == QStringLiteral("転送ルールあり");
}

struct Visit
{
    long status;
    std::string location;
};

Visit visit(DataPageWindow& w, const std::string& path, const std::string& agent)
{
    script_test::HttpClient visitor;
    visitor.setUserAgent(agent);
    const script_test::Response r = visitor.get(w.site().url() + path);
    return { r.status, r.header("Location").value_or("") };
}

} // namespace

class LinkRulesWindowTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:
    void rulesAreEditedMarkedAndStored_data() { addTransferModes(); }
    void rulesAreEditedMarkedAndStored()
    {
        QFETCH(bool, ftp);
        DataPageWindow w(env(), "rules-edit");
        w.useFtp(ftp);
        w.writeDataList({ line("http://example.com/a", "aaa"), line("http://example.com/b", "bbb"),
            line("http://example.com/c", "ccc") });
        w.site().write("datalist_rules.php",
            kHead + "bbb\t301\t0\t\t\t\t\t\t\n" + "ccc\t302\t0\t\t\t\t\t\thttp://other.example/c\n");
        w.download();
        QVERIFY(!marked(w, 0));
        QVERIFY(marked(w, 1));
        QVERIFY(marked(w, 2));

        // The rules of "aaa": 307, the query passed on, iPhones to the store, a rotation for the rest.
        w.select(0);
        QVERIFY(editRules(w, [](RulesDialog& d) {
            QCOMPARE(d.status()->currentIndex(), 0); // 302, the plain redirect's
            QVERIFY(d.ios()->text().isEmpty());
            d.status()->setCurrentIndex(2);
            d.passQuery()->setChecked(true);
            d.ios()->setText(QStringLiteral(" https://apps.example/app "));
            d.target(0)->setText(QStringLiteral("http://r.example/1"));
            d.weight(1)->setValue(3);
            d.target(1)->setText(QStringLiteral("http://r.example/2"));
        }));
        QVERIFY(marked(w, 0));
        // The rules of "ccc" go again: a rule of nothing.
        w.select(2);
        QVERIFY(editRules(w, [](RulesDialog& d) {
            QCOMPARE(d.other()->text(), QStringLiteral("http://other.example/c"));
            d.other()->clear();
        }));
        QVERIFY(!marked(w, 2));
        // A rules dialog closed with OK, but the editor cancelled: nothing changes.
        w.select(1);
        QVERIFY(editRules(w, [](RulesDialog& d) { d.status()->setCurrentIndex(0); }, false));
        QVERIFY(marked(w, 1));

        // Meanwhile another program stored a rule of "bbb", which this one did not edit.
        const std::string theirs = "bbb\t307\t0\t\t\t\t\t\t\n";
        w.site().write("datalist_rules.php", kHead + theirs + "ccc\t302\t0\t\t\t\t\t\thttp://other.example/c\n");
        w.prompts().clear();
        w.upload();
        QCOMPARE(w.prompts().messages(), QStringList { msg::uploadDone.toString() });
        QCOMPARE(w.site().read("datalist_rules.php"),
            kHead + "aaa\t307\t1\t\t\t\thttps://apps.example/app\t\t\t1\thttp://r.example/1\t3\thttp://r.example/2\n"
                + theirs);

        const Visit phone = visit(w, "aaa?utm=x", kIphone);
        QCOMPARE(phone.status, 307L);
        QCOMPARE(phone.location, std::string("https://apps.example/app?utm=x"));
        const Visit desk = visit(w, "aaa", "Mozilla/5.0 (X11; Linux x86_64)");
        QCOMPARE(desk.status, 307L);
        QVERIFY(desk.location == "http://r.example/1" || desk.location == "http://r.example/2");
        QCOMPARE(visit(w, "ccc", kIphone).location, std::string("http://example.com/c"));
    }

    // A row deleted from the list takes its rules along.
    void aDeletedRowsRulesGo_data() { addTransferModes(); }
    void aDeletedRowsRulesGo()
    {
        QFETCH(bool, ftp);
        DataPageWindow w(env(), "rules-del");
        w.useFtp(ftp);
        w.writeDataList({ line("http://example.com/a", "aaa"), line("http://example.com/b", "bbb") });
        w.site().write("datalist_rules.php", kHead + "aaa\t301\t0\t\t\t\t\t\t\n" + "bbb\t307\t0\t\t\t\t\t\t\n");
        w.download();
        w.prompts().answerQuestion(true);
        w.select(0);
        QTest::mouseClick(w.find<QAbstractButton>("bDEL"), Qt::LeftButton);
        w.prompts().clear();
        w.upload();
        QCOMPARE(w.prompts().messages(), QStringList { msg::uploadDone.toString() });
        QCOMPARE(w.site().read("datalist_rules.php"), kHead + "bbb\t307\t0\t\t\t\t\t\t\n");
        QCOMPARE(visit(w, "bbb", kIphone).status, 307L);
    }

    // A rule the server would not take is refused in the dialog, which stays open and keeps it.
    void theDialogRefusesARotationOfOne()
    {
        DataPageWindow w(env(), "rules-bad");
        w.writeDataList({ line("http://example.com/a", "aaa") });
        w.download();
        w.select(0);
        w.prompts().clear();
        bool stayed = false;
        QVERIFY(editRules(w, [&](RulesDialog& d) {
            d.target(0)->setText(QStringLiteral("http://r.example/only"));
            QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
            stayed = d.isVisible();
            d.target(0)->clear();
        }));
        QVERIFY(stayed);
        QCOMPARE(w.prompts().messages(), QStringList { QStringLiteral("ローテーションの転送先は 2〜5 件にしてください。") });
        QVERIFY(!marked(w, 0));
    }
};

int main(int argc, char* argv[])
{
    return runIsolated<LinkRulesWindowTest>(argc, argv);
}

#include "link_rules_window_test.moc"
