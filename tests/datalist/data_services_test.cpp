// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The access reset, the backup at close, the page guards and the link check through the real
// windows, on lists downloaded from the scripts of the local test host.

#include "analysis/tfrm_kaiseki.h"
#include "datalist/link_check.h"
#include "platform/codepage.h"
#include "shortening/rules/messages.h"
#include "tests/datalist/data_page_window.h"
#include "tests/platform/http_test_peer.h"
#include "tests/support/sandbox_test_case.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace datapage_test;
namespace msg = shortening::msg;

namespace {

// Drives the services of the data page through clicks and checks what they leave in the list, in
// the recorded prompts and in the files of the site. Each test builds its own window and site, so
// none depends on what another left behind. An answer is given to the recorder before the click or
// close that asks the question, because the prompt comes up inside that call. Recorded messages
// pile up until clear(), and they are compared as whole lists, so these texts must match the
// program's wording exactly.
const QString kResetQuestion
    = QStringLiteral("サーバー上のアクセスログを初期化します\n時系列データも消去されます\nよろしいですか？");
const QString kBackupQuestion = QStringLiteral("サーバー上の短縮データをバックアップしますか？");
const QString kUploadFirst = QStringLiteral("取得データを更新するまで他の操作はできません.");

// Clicks the tab as a user does, which is what the page guards react to; setCurrentIndex() passes
// them by. The click goes to the tab bar and not to the tab widget because tabRect() is in the
// bar's coordinates.
void clickTab(QTabWidget& pages, int index)
{
    QTabBar* tabs = pages.tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

} // namespace

// Qt Test runs each private slot as a test of its own, and env() gives the test host they share.
class DataServicesTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:

    void accessResetEmptiesTheLogOfTheCurrentRowOnly();
    void accessResetAsksAndRefuses();

    void backupAtCloseCopiesTheDataList();
    void backupAtCloseTellsAMissingDataList();
    void backupAtCloseAnsweredNoSendsNothing();

    void pageGuardsKeepTheUserOnAPendingCopy();

    void linkCheckMarksTheDownloadedRows();
    void listToolsWorkOnADownloadedList();
};

void DataServicesTest::accessResetEmptiesTheLogOfTheCurrentRowOnly()
{
    DataPageWindow w(env(), "reset");
    QVERIFY(w.shortenOnSite("http://example.com/one", "reset1"));
    QVERIFY(w.shortenOnSite("http://example.com/two", "reset2"));
    // Both short strings get three visits, so a reset that reached the wrong row would show as a
    // changed count.
    for (int i = 0; i < 3; ++i) {
        w.visit("reset1");
        w.visit("reset2");
    }
    w.showDataPage();
    w.download();
    QCOMPARE(w.prompts().messages(), QStringList({ "取得完了" }));
    QCOMPARE(w.rows().at(0).at(2), QStringLiteral("3"));
    w.prompts().clear();

    // Both rows selected: the current row is the first, and only it is reset.
    w.selectAlso(1);
    w.selectAlso(0);
    w.prompts().answerQuestion(true);
    QTest::mouseClick(w.find<QPushButton>("bLOGDEL"), Qt::LeftButton);
    QCOMPARE(w.prompts().questions(), QStringList({ kResetQuestion }));
    QVERIFY(w.prompts().messages().isEmpty());
    QCOMPARE(w.rows().at(0).at(2), QStringLiteral("0"));
    QCOMPARE(w.rows().at(1).at(2), QStringLiteral("3"));
    // The log on the site is checked along with the list, since a count of 0 in the list alone
    // would not show that the server was told.
    QCOMPARE(w.site().read("log/reset1/log.php"), std::string());
    QCOMPARE(script_test::splitLines(w.site().read("log/reset2/log.php")).size(), 3u);

    // The graph of the row is empty now.
    auto* graph = w.window().findChild<TfrmKaiseki*>();
    w.select(0);
    QString total;
    // The click returns only after the dialog has closed, so the label is read in the second
    // callback while the dialog is up. If the dialog never opens, withModal() returns false and
    // the test fails here.
    QVERIFY(withModal(
        *graph, [&] { QTest::mouseClick(w.find<QPushButton>("bKaiseki"), Qt::LeftButton); },
        [&] { total = control<QLabel>(*graph, "lblTC")->text(); }));
    QCOMPARE(total, QStringLiteral("0"));
    QVERIFY(graph->logText().isEmpty());
}

// Three ways in which a reset must leave the count alone: no row selected, the question answered
// with No, and a login refused by the server.
void DataServicesTest::accessResetAsksAndRefuses()
{
    DataPageWindow w(env(), "reset-no");
    QVERIFY(w.shortenOnSite("http://example.com/one", "keep1"));
    w.visit("keep1");
    w.showDataPage();
    w.download();
    w.prompts().clear();

    // Nothing has been selected since the download, so the click ends in the message and never
    // reaches the question.
    QTest::mouseClick(w.find<QPushButton>("bLOGDEL"), Qt::LeftButton);
    QCOMPARE(w.prompts().messages(), QStringList({ msg::notSelected.toString() }));

    w.select(0);
    // Taken just before the click: an unchanged size of the web server's log shows that No sent no
    // request at all, not merely that the count survived.
    const auto before = w.site().webAccessLog().size();
    w.prompts().answerQuestion(false);
    QTest::mouseClick(w.find<QPushButton>("bLOGDEL"), Qt::LeftButton);
    QCOMPARE(w.site().webAccessLog().size(), before);
    QCOMPARE(w.rows().at(0).at(2), QStringLiteral("1"));

    // A server whose scripts refuse the login: nothing said, the count stays.
    w.site().install("another password");
    w.prompts().answerQuestion(true);
    QTest::mouseClick(w.find<QPushButton>("bLOGDEL"), Qt::LeftButton);
    QCOMPARE(w.rows().at(0).at(2), QStringLiteral("1"));
    // The recorder was not cleared after the first click, so its single message is still here; a
    // second entry would mean that the refused login had been reported.
    QCOMPARE(w.prompts().messages(), QStringList({ msg::notSelected.toString() }));
    QCOMPARE(script_test::splitLines(w.site().read("log/keep1/log.php")).size(), 1u);
}

void DataServicesTest::backupAtCloseCopiesTheDataList()
{
    DataPageWindow w(env(), "backup");
    QVERIFY(w.shortenOnSite("http://example.com/one", "back1"));
    QVERIFY(w.shortenOnSite("http://example.com/two", "back2"));
    w.prompts().answerQuestion(true);
    // The question, the copy and the closing message all happen inside close(), so the results can
    // be checked right after it.
    w.window().close();
    QCOMPARE(w.prompts().questions(), QStringList({ kBackupQuestion }));
    QCOMPARE(w.prompts().messages(), QStringList({ "バックアップ完了." }));
    QVERIFY(!w.window().isVisible());
    QVERIFY(w.site().exists("datalist_bak.php"));
    // The copy must equal the data list byte for byte, with both shortenings in it.
    QCOMPARE(w.site().read("datalist_bak.php"), w.site().read("datalist.php"));
}

void DataServicesTest::backupAtCloseTellsAMissingDataList()
{
    DataPageWindow w(env(), "backup-none");
    // Nothing has been shortened on this site, so its data list does not exist yet. The test rests
    // on that.
    QVERIFY(!w.site().exists("datalist.php"));
    w.find<QPushButton>("bUL")->setEnabled(true); // a copy waiting for upload is not mentioned
    w.prompts().answerQuestion(true);
    w.window().close();
    // Two messages in this order: first the reason, then the failed backup. The failure does not
    // keep the window open.
    QCOMPARE(w.prompts().messages(),
        QStringList({ "サーバー上に短縮管理データが存在しません.", "バックアップできませんでした." }));
    QVERIFY(!w.window().isVisible());
    QVERIFY(!w.site().exists("datalist_bak.php"));
    // Closing also puts the buttons back to the state without a pending copy, although bUL was
    // enabled by hand above.
    QVERIFY(!w.find<QPushButton>("bUL")->isEnabled());
    QVERIFY(w.find<QPushButton>("bDL")->isEnabled());
}

void DataServicesTest::backupAtCloseAnsweredNoSendsNothing()
{
    DataPageWindow w(env(), "backup-no");
    QVERIFY(w.shortenOnSite("http://example.com/one", "back3"));
    const auto before = w.site().webAccessLog().size();
    w.prompts().answerQuestion(false);
    w.window().close();
    QVERIFY(!w.window().isVisible());
    QCOMPARE(w.prompts().questions(), QStringList({ kBackupQuestion }));
    QVERIFY(w.prompts().messages().isEmpty());
    // The shortening made its requests before the size was taken, so any difference would come
    // from the close.
    QCOMPARE(w.site().webAccessLog().size(), before);
    QVERIFY(!w.site().exists("datalist_bak.php"));

    // Without a server the backup is refused with the two messages.
    DataPageWindow none(env(), "backup-noserver", DataPageWindow::Servers::None);
    none.prompts().answerQuestion(true);
    none.window().close();
    QCOMPARE(none.prompts().messages(),
        QStringList({ msg::noServer.toString(), "バックアップできませんでした." }));
}

void DataServicesTest::pageGuardsKeepTheUserOnAPendingCopy()
{
    DataPageWindow w(env(), "guards");
    QVERIFY(w.shortenOnSite("http://example.com/one", "guard1"));
    QVERIFY(w.shortenOnSite("http://example.com/two", "guard2"));
    auto* PageControl1 = w.find<QTabWidget>("PageControl1");
    auto* PageControl2 = w.find<QTabWidget>("PageControl2");
    w.showDataPage();
    w.download();
    QVERIFY(w.find<QPushButton>("bUL")->isEnabled());
    w.prompts().clear();

    // A download without an edit holds nothing to lose: the user may leave and come back.
    clickTab(*PageControl2, 0);
    QCOMPARE(PageControl2->currentIndex(), 0);
    clickTab(*PageControl2, 1);
    clickTab(*PageControl1, 1);
    QCOMPARE(PageControl1->currentIndex(), 1);
    clickTab(*PageControl1, 0);
    QCOMPARE(PageControl2->currentIndex(), 1);
    QVERIFY(w.prompts().messages().isEmpty());
    QVERIFY(w.find<QPushButton>("bUL")->isEnabled());

    // A move is a change the server does not have yet.
    w.select(1);
    QTest::mouseClick(w.find<QPushButton>("bUE"), Qt::LeftButton);
    clickTab(*PageControl2, 0);
    clickTab(*PageControl1, 1);
    PageControl2->setFocus();
    // Ctrl+Tab changes the page without a click on the tab bar, so the keyboard needs a try of its
    // own.
    QTest::keyClick(PageControl2, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(PageControl2->currentIndex(), 1);
    QCOMPARE(PageControl1->currentIndex(), 0);
    // One message for each refused try: two clicks and one key press. The indexes above show that
    // neither level moved.
    QCOMPARE(w.prompts().messages(), QStringList({ kUploadFirst, kUploadFirst, kUploadFirst }));

    // The program's own switches are not guarded.
    PageControl1->setCurrentIndex(1);
    QCOMPARE(PageControl1->currentIndex(), 1);
    // Back to the data page, so that the clicks after the upload start from there.
    PageControl1->setCurrentIndex(0);

    // Once uploaded the user may leave.
    w.prompts().clear();
    w.upload();
    QVERIFY(!w.find<QPushButton>("bUL")->isEnabled());
    // Drops whatever the upload said, so the empty list at the end speaks for the tab clicks
    // alone.
    w.prompts().clear();
    clickTab(*PageControl2, 0);
    QCOMPARE(PageControl2->currentIndex(), 0);
    clickTab(*PageControl1, 1);
    QCOMPARE(PageControl1->currentIndex(), 1);
    QVERIFY(w.prompts().messages().isEmpty());
}

void DataServicesTest::linkCheckMarksTheDownloadedRows()
{
    // Declared before the window and so destroyed after it, which keeps the targets answering as
    // long as the window exists. "/gone" gets 404, any other path 200.
    testpeer::HttpPeer targets(
        [](const testpeer::PeerRequest& request, testpeer::PeerConnection& connection) {
            connection.send(testpeer::answer(request.path() == "/gone" ? 404 : 200, "page"));
        });
    DataPageWindow w(env(), "linkcheck");
    // Two kinds of dead link, a 404 (lc2) and a port where nobody listens (lc3), between two good
    // rows. lc4 repeats the target of lc1, so a repeated target must get its own result.
    w.writeDataList({ line(targets.url("/here"), "lc1"), line(targets.url("/gone"), "lc2"),
        line("http://127.0.0.1:" + std::to_string(testpeer::unusedPort()) + "/", "lc3"),
        line(targets.url("/here"), "lc4") });
    w.showDataPage();
    w.download();
    QCOMPARE(w.model().count(), 4);
    w.prompts().clear();
    QTest::mouseClick(w.find<QPushButton>("bLinkCheck"), Qt::LeftButton);
    // The check goes on after the click has returned, and the button is enabled again once it is
    // over. QTRY_VERIFY keeps the event loop running meanwhile; the message and marks may be
    // compared only afterwards.
    QTRY_VERIFY(w.find<QPushButton>("bLinkCheck")->isEnabled());
    QCOMPARE(w.prompts().messages(), QStringList({ "チェック完了\nリンク切れ件数: 2件" }));
    QStringList marks;
    for (const QStringList& row : w.rows())
        marks << row.at(6);
    // Column 6 holds the mark. Rows lc2 and lc3 carry it, which agrees with the 2 in the message;
    // good rows stay empty.
    QCOMPARE(marks, QStringList({ "", "リンク切れ", "リンク切れ", "" }));
    QVERIFY(w.find<QPushButton>("bUL")->isEnabled()); // the copy still waits for upload
}

void DataServicesTest::listToolsWorkOnADownloadedList()
{
    DataPageWindow w(env(), "tools");
    // The quotes in the first memo are there for the CSV at the end. The lines keep the default
    // count "0", so the counts shown after the download come from the logs.
    w.writeDataList({ line("http://example.com/a", "tool1", "言う\"はい\""),
        line("http://example.com/b", "tool2"), line("http://example.com/c", "tool3") });
    // 9, 10 and 1 tell a sort by number from one by text: numbers give 1, 9, 10, while text would
    // give 1, 10, 9.
    w.writeLog("tool1", 9);
    w.writeLog("tool2", 10);
    w.writeLog("tool3", 1);
    w.showDataPage();
    w.download();
    const auto counts = [&w] {
        QStringList texts;
        for (const QStringList& row : w.rows())
            texts << row.at(2);
        return texts;
    };
    QCOMPARE(counts(), QStringList({ "9", "10", "1" }));
    QHeaderView* header = w.list().header();
    // A point inside the header of column 2, the count, a little right of its left edge. The click
    // goes to the header's viewport, whose coordinates these are.
    const QPoint countHeader(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, countHeader);
    QCOMPARE(counts(), QStringList({ "1", "9", "10" }));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, countHeader);
    QCOMPARE(counts(), QStringList({ "10", "9", "1" }));
    // A new download shows the server's order (the new order was not uploaded: Yes lets it go);
    // the next click turns the remembered order round.
    w.writeLog("tool1", 2);
    w.prompts().answerQuestion(true);
    w.download();
    // The data list's own order again, tool1, tool2, tool3, with the new count 2 for tool1.
    QCOMPARE(counts(), QStringList({ "2", "10", "1" }));
    // The last sort ran downwards, so this click sorts upwards: 1, 2, 10.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, countHeader);
    QCOMPARE(counts(), QStringList({ "1", "2", "10" }));

    // The sorted list saved as CSV, the memo's quotes doubled.
    const QString path = QDir(w.workFolder()).filePath(QStringLiteral("list.csv"));
    w.prompts().answerSaveFile(path);
    QTest::mouseClick(w.find<QPushButton>("bSave"), Qt::LeftButton);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString base = QString::fromStdString(w.site().url());
    // Rows follow the sorted list: tool3 with 1, tool1 with 2, tool2 with 10. Six columns are
    // saved; the link check's mark is not among them. The single arg() fills %1 in all three rows.
    const QString expected = QStringLiteral(
        "\"短縮URL\",\"転送先URL\",\"アクセス数\",\"カテゴリ\",\"備考\",\"タイムスタンプ\"\r\n"
        "\"%1tool3\",\"http://example.com/c\",\"1\",\"\",\"\",\"2010/05/09 07:03:00\"\r\n"
        "\"%1tool1\",\"http://example.com/a\",\"2\",\"\",\"言う\"\"はい\"\"\",\"2010/05/09 07:03:00\"\r\n"
        "\"%1tool2\",\"http://example.com/b\",\"10\",\"\",\"\",\"2010/05/09 07:03:00\"\r\n")
                                 .arg(base);
    // Compared as CP932 bytes. The file was opened without QIODevice::Text, so the CRLF line ends
    // count as well.
    QCOMPARE(file.readAll().toStdString(), codepage::toCp932(expected).bytes);
}

int main(int argc, char* argv[])
{
    return runIsolated<DataServicesTest>(argc, argv);
}

#include "data_services_test.moc"
