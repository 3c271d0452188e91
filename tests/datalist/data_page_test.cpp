// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The page "短縮データ管理" through the real main window against the scripts and the FTP server of
// the local test host, in both transfer modes: what the user sees, and what the server holds.

#include "core/main_window/server_rows.h"
#include "datalist/rules/messages.h"
#include "datalist/tfrm_sub2.h"
#include "shortening/rules/messages.h"
#include "tests/datalist/data_page_window.h"
#include "tests/support/sandbox_test_case.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace datapage_test;
namespace msg = datalist::msg;
namespace smsg = shortening::msg;

namespace {

const QString kDone = msg::downloadDone.toString();

// Gives the expected rows one type, so that literals and QStrings can be mixed in a list. The
// columns are short address, target, count, category, memo and time stamp, then a seventh that is
// empty after a download.
QStringList row(std::initializer_list<QString> texts)
{
    return QStringList(texts);
}

// Reads the bytes as UTF-8. Bytes that are no UTF-8 become replacement characters, so text that
// went through here is no measure of what the server stores; such lines are compared as
// std::string.
QString S(const std::string& text)
{
    return QString::fromStdString(text);
}

// The controls whose enabled state the page sets, by name.
bool enabled(DataPageWindow& w, const char* name)
{
    // isEnabled is also false when a parent is disabled, so this is the state the user meets, not
    // just the flag set on the control itself.
    return w.find<QWidget>(name)->isEnabled();
}

// Checks that a finished or failed run has given the controls back, with uploadPending as the
// expected state of "bUL". The QVERIFY macros return from this helper alone: a failure is
// recorded, but the calling test goes on to its next line.
void expectIdle(DataPageWindow& w, bool uploadPending)
{
    for (const char* name : { "cboSelectSV", "bDL", "bKaiseki", "bSave", "bLinkCheck", "bLOGDEL" })
        QVERIFY2(enabled(w, name), name);
    // The row buttons have something to work on only in a list with rows.
    for (const char* name : { "bEdit", "bDEL", "bUE", "bSITA" })
        QVERIFY2(enabled(w, name) == !w.rows().empty(), name);
    QCOMPARE(enabled(w, "bUL"), uploadPending);
}

// The editor is looked up in the main window before "編集" is pressed, so it has to exist while it
// is still closed. That also lets a test prepare it, for instance with setUrlOpener, ahead of its
// opening.
TfrmSub2& editorOf(DataPageWindow& w)
{
    return *control<TfrmSub2>(w.window(), "frmSub2");
}

// Runs inside the modal editor opened by "編集", then closes it when still open.
bool withEditor(DataPageWindow& w, const std::function<void(TfrmSub2&)>& inside)
{
    // The press on "bEdit" does not return while the modal editor is open, so the work to do
    // inside has to be handed over beforehand. A row must be selected first: without one the
    // button brings a notice and no editor.
    TfrmSub2& editor = editorOf(w);
    return withModal(
        editor, [&] { QTest::mouseClick(w.find<QAbstractButton>("bEdit"), Qt::LeftButton); },
        [&] { inside(editor); });
}

// Searches the dialog instead of the main window, because a name such as "eOrgURL" is used on the
// shortening page as well and a search from the window could find the wrong field.
template<typename T> T* in(const QWidget& dialog, const char* name)
{
    return control<T>(dialog, name);
}

// "SpeedButton4" is OK and "SpeedButton1" is Cancel. OK does not close the editor in every case:
// with a target it refuses, the editor stays open.
void clickOk(TfrmSub2& editor)
{
    QTest::mouseClick(in<QAbstractButton>(editor, "SpeedButton4"), Qt::LeftButton);
}

// Data-list lines as the server holds them.
std::vector<std::string> serverLines(const DataPageWindow& w)
{
    // Reads the list anew at each call and keeps the lines as raw bytes, so that memos that are no
    // UTF-8 can be compared too.
    return script_test::splitLines(w.dataList());
}

// The short string of each line of the server's list.
std::vector<std::string> serverShortStrings(const DataPageWindow& w)
{
    // Keeps the order of the stored lines, which the move and merge tests depend on. at(1) throws
    // on a line without a second field, so this suits lists in which each line has a short string.
    std::vector<std::string> shortStrings;
    for (const std::string& stored : serverLines(w))
        shortStrings.push_back(script_test::splitFields(stored).at(1));
    return shortStrings;
}

} // namespace

// A test builds its own DataPageWindow from the sandbox environment and a name, then mostly
// follows one path: fill the server's list and logs, download, change rows, upload, and read the
// server's files back. Slots ending in _data supply rows to the test of the same name;
// addTransferModes supplies the "ftp" column, so those tests run once over FTP and once over HTTP.
class DataPageTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:
    // ---------------------------------------------------------------- download and counts

    void downloadShowsTheRowsWithTheirCounts_data() { addTransferModes(); }
    void downloadShowsTheRowsWithTheirCounts()
    {
        QFETCH(bool, ftp);
        DataPageWindow w(env(), "dl-rows");
        w.useFtp(ftp);
        const QString U = S(w.site().url());
        // The lines cover what the reader has to cope with. The empty and the blank line give no
        // row. Blanks round the target, the short string and the time stamp are cut off, while
        // those of the memo and the category stay. A line of two fields gets empty texts for the
        // rest.
        w.writeDataList({
            line("http://example.com/a?x=1&y=2", "visited", "メモ &amp; 日本語", "2010/05/09 07:03:00", "99",
                "本"),
            "",
            "   ",
            line(" http://example.com/never ", " never ", " 空白付き ", " 2011/01/02 03:04:05 ", "5",
                " 音楽 "),
            "http://example.com/short\tnolog",
            line("http://example.com/three", "three"),
        });
        // The counts come from the logs, not from the list: "visited" is stored with 99 and
        // "never" with 5, yet they show 2 and 0. "nolog" has no log at all and shows 0 as well.
        w.writeLog("visited", 0);
        w.writeLog("never", 0);
        w.writeLog("three", 3);
        // Two real visits through the redirect script add two entries to the empty log, which is
        // where the 2 in the first row comes from.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(w.visit("visited"), 302L);

        w.download();

        QCOMPARE(w.prompts().messages(), QStringList { kDone });
        const std::vector<QStringList> expected = {
            row({ U + "visited", "http://example.com/a?x=1&y=2", "2", "本", "メモ & 日本語",
                "2010/05/09 07:03:00", "" }),
            row({ U + "never", "http://example.com/never", "0", " 音楽 ", " 空白付き ", "2011/01/02 03:04:05",
                "" }),
            row({ U + "nolog", "http://example.com/short", "0", "", "", "", "" }),
            row({ U + "three", "http://example.com/three", "3", "", "", "2010/05/09 07:03:00", "" }),
        };
        QCOMPARE(w.rows(), expected);
        // A download alone makes the copy uploadable; no edit is needed first.
        expectIdle(w, true);
        QVERIFY(QFile::exists(QDir(w.workFolder()).filePath(QStringLiteral("dl.txt"))));
        // The progress label is for the counting only and has to be gone again once the rows are
        // shown.
        QVERIFY(w.find<QWidget>("lblCountProgress")->isHidden());
        QVERIFY(w.site().phpProblems().empty());
    }

    void countsWithoutTheCountsRequestOfNewerScripts()
    {
        // Scripts installed before the counts request existed answer it with 404: one log request
        // per row gives the same counts.
        DataPageWindow w(env(), "dl-oldlogget");
        w.site().write("logget.php",
            "<?php\nrequire __DIR__ . '/config.php';\nlt_require_login('');\n$short = lt_get('string');\n"
            "if (!lt_is_short_string($short)) {\n    lt_not_found();\n}\n"
            "lt_download(lt_log_path($short, false), 'log.php');\n");
        std::vector<std::string> lines;
        for (int i = 0; i < 12; ++i) {
            lines.push_back(line("http://example.com/" + std::to_string(i), "s" + std::to_string(i)));
            // Every third entry has no log, and the others have as many visits as their index: row
            // 7 shows 7, row 9 shows 0. Differing numbers also reveal a count that lands on the
            // wrong row.
            if (i % 3 != 0)
                w.writeLog("s" + std::to_string(i), i);
        }
        w.writeDataList(lines);

        w.download();

        QCOMPARE(w.prompts().messages(), QStringList { kDone });
        const std::vector<QStringList> rows = w.rows();
        QCOMPARE(rows.size(), std::size_t(12));
        for (int i = 0; i < 12; ++i)
            QCOMPARE(rows[static_cast<std::size_t>(i)][2], QString::number(i % 3 != 0 ? i : 0));
    }

    void aWrongPasswordLeavesTheCountsEmpty()
    {
        // The wrong password is the one for the scripts, not the one for FTP. The list still
        // arrives and the download is reported as done; what fails is the login needed for the
        // counts.
        DataPageWindow w(env(), "dl-wrongpw", [](ServerEntry server) {
            server.authPassword = QStringLiteral("wrong");
            return std::vector { server };
        });
        w.writeDataList({ line("http://example.com/", "abc") });
        w.writeLog("abc", 3);

        w.download();

        QCOMPARE(w.prompts().messages(), QStringList { kDone });
        QCOMPARE(w.rows().size(), std::size_t(1));
        // Empty and not "0": the log holds 3 visits, and a count that could not be read must not
        // look like an entry nobody visited.
        QCOMPARE(w.rows()[0][2], QString());
        expectIdle(w, true);
    }

    void failuresOfTheDownload_data()
    {
        // "change" spoils the server's entry before the window is built from it. "serverPage" says
        // whether the failure takes the user to the server settings: the FTP rows do so, while a
        // script that does not run and a refused HTTP login leave the data page in front.
        QTest::addColumn<bool>("ftp");
        QTest::addColumn<std::function<void(ServerEntry&)>>("change");
        QTest::addColumn<bool>("dataFile");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<bool>("serverPage");
        QTest::newRow("script not running") << true << std::function<void(ServerEntry&)>([](ServerEntry& s) {
            s.scriptUrl += QStringLiteral("missing/");
        }) << true << smsg::scriptNotRunning.toString()
                                            << false;
        // Two blanks count as no password: the message is the one for missing FTP details, not the
        // one for a refused connection.
        QTest::newRow("empty FTP password")
            << true
            << std::function<void(ServerEntry&)>([](ServerEntry& s) { s.ftpPassword = QStringLiteral("  "); })
            << true << msg::ftpInfoMissing.toString() << true;
        QTest::newRow("FTP login refused") << true << std::function<void(ServerEntry&)>([](ServerEntry& s) {
            s.ftpPassword = QStringLiteral("wrong");
        }) << true << smsg::ftpConnectFailed.toString()
                                           << true;
        // The blanks round the path are cut off before use, as the folder in the expected message
        // shows.
        QTest::newRow("FTP folder missing") << true << std::function<void(ServerEntry&)>([](ServerEntry& s) {
            s.ftpPath = QStringLiteral(" /public_html/nothere/ ");
        }) << true << smsg::ftpEnterFolderFailed(QStringLiteral("/public_html/nothere/"))
                                            << true;
        // The same wrong script password that merely empties the counts in FTP mode stops the
        // download here, because over HTTP the list itself is behind that login.
        QTest::newRow("HTTP wrong password")
            << false << std::function<void(ServerEntry&)>([](ServerEntry& s) {
                   s.authPassword = QStringLiteral("wrong");
               })
            << true << smsg::loginError.toString() << false;
    }

    void failuresOfTheDownload()
    {
        QFETCH(bool, ftp);
        QFETCH(std::function<void(ServerEntry&)>, change);
        QFETCH(bool, dataFile);
        QFETCH(QString, message);
        QFETCH(bool, serverPage);
        // An otherwise empty entry goes in front, so the spoiled server sits at index 1. The check
        // at the end can then tell the selection of the failing server from a mere selection of
        // the first row.
        DataPageWindow w(env(), "dl-fail", [&](ServerEntry server) {
            change(server);
            return std::vector { ServerEntry { QStringLiteral("前"), {}, {}, {}, {}, {}, {} }, server };
        });
        // The download works on the server chosen here; left at index 0 it would try the empty
        // entry.
        w.find<QComboBox>("cboSelectSV")->setCurrentIndex(1);
        w.useFtp(ftp);
        if (dataFile)
            w.writeDataList({ line("http://example.com/", "abc") });

        w.download();

        QCOMPARE(w.prompts().messages(), message.isEmpty() ? QStringList() : QStringList { message });
        // A failed first download leaves no rows and no uploadable copy, so "bUL" cannot replace
        // the server's list with nothing.
        QCOMPARE(w.rows().size(), std::size_t(0));
        expectIdle(w, false);
        QCOMPARE(w.find<QTabWidget>("PageControl1")->currentIndex(), serverPage ? 1 : 0);
        if (serverPage) {
            const auto* servers = w.find<QTreeWidget>("LvItiran");
            QCOMPARE(servers->selectedItems().size(), 1);
            // The settings page opens with the failing server already selected, which is row 1 and
            // not the empty entry at row 0.
            QCOMPARE(servers->indexOfTopLevelItem(servers->selectedItems().front()), 1);
        }
    }

    void aServerWithoutAListHasAnEmptyOne_data()
    {
        // With "absent" false the file exists but has no bytes. Both cases have to end the same
        // way in both modes: a successful download of no rows.
        QTest::addColumn<bool>("ftp");
        QTest::addColumn<bool>("absent"); // no datalist.php at all, else an empty one
        QTest::newRow("FTP, fresh installation") << true << true;
        QTest::newRow("HTTP, fresh installation") << false << true;
        QTest::newRow("FTP, emptied list") << true << false;
        QTest::newRow("HTTP, emptied list") << false << false;
    }
    void aServerWithoutAListHasAnEmptyOne()
    {
        QFETCH(bool, ftp);
        QFETCH(bool, absent);
        DataPageWindow w(env(), "dl-nolist");
        w.useFtp(ftp);
        if (!absent)
            w.site().write("datalist.php", "");
        // Checks the starting point itself: a fresh site must have no datalist.php, or the
        // "absent" rows would test the same as the emptied ones.
        QCOMPARE(std::filesystem::exists(w.site().dir() / "datalist.php"), !absent);

        w.download();

        QCOMPARE(w.prompts().messages(), QStringList { kDone });
        QCOMPARE(w.rows().size(), std::size_t(0));
        // An empty list that was really downloaded is a proper copy, so the upload is available;
        // compare the failed downloads, where it stays off.
        expectIdle(w, true);
        QFile dl(QDir(w.workFolder()).filePath(QStringLiteral("dl.txt")));
        QVERIFY(dl.open(QIODevice::ReadOnly));
        // The local copy must be empty too. Over HTTP a missing list is answered with a page of
        // its own, and that page's text must not end up in dl.txt.
        QCOMPARE(dl.readAll(), QByteArray());

        // The first shortening shows with the next download.
        QVERIFY(w.shortenOnSite("http://example.com/first", "first"));
        // The recorded prompts add up over a test. Without this the check below would find the
        // message of the first download in front of the second one.
        w.prompts().clear();
        w.download();
        QCOMPARE(w.prompts().messages(), QStringList { kDone });
        QCOMPARE(w.rows().size(), std::size_t(1));
        QCOMPARE(w.rows()[0][1], QStringLiteral("http://example.com/first"));
    }

    void aListThatCannotBeReadIsNoEmptyOne()
    {
        // FTP answers 550 for it as for an absent one; the folder's listing tells them apart.
        DataPageWindow w(env(), "dl-unreadable");
        w.useFtp(true);
        w.writeDataList({ line("http://example.com/a", "aaa") });
        // The file is still there and holds an entry, but it can no longer be opened. Treating it
        // as absent would show an empty, uploadable list.
        std::filesystem::permissions(w.site().dir() / "datalist.php", std::filesystem::perms::none);

        w.download();

        // Access is given back before the checks, because the last of them reads this same file.
        std::filesystem::permissions(w.site().dir() / "datalist.php",
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        QCOMPARE(w.prompts().messages(), QStringList { msg::downloadFailed.toString() });
        QCOMPARE(w.rows().size(), std::size_t(0));
        // The difference from a missing list: no uploadable copy comes of it, so the entry the
        // user cannot see is not at risk.
        expectIdle(w, false);
        QCOMPARE(serverLines(w), std::vector<std::string> { line("http://example.com/a", "aaa") });
    }

    // ---------------------------------------------------------------- upload

    void roundTripThroughTheEditor_data() { addTransferModes(); }
    void roundTripThroughTheEditor()
    {
        QFETCH(bool, ftp);
        DataPageWindow w(env(), "ul-round");
        w.useFtp(ftp);
        // Shift-JIS bytes and a lone continuation byte: no UTF-8, and no text to show them as.
        const std::string rawMemo = "\x83\x81\x83\x82\x80 sjis";
        w.writeDataList({
            line("http://example.com/a", "aaa", "メモA", "2010/01/01 00:00:01", "9", "本"),
            // No Shift-JIS form: shown and written back as it is.
            line("http://example.com/b", "bbb", "メモB 😀 ①", "2010/01/01 00:00:02", "9", "音楽"),
            line("http://example.com/c", "ccc", rawMemo, "2010/01/01 00:00:03", "9", "\xff"),
            line("http://example.com/d", "ddd", "メモD", "2010/01/01 00:00:04", "9", ""),
        });
        // The stored counts are 9 in each line. The upload writes the counts of the download
        // instead: 2 for "aaa", 1 for "ccc", and 0 for "bbb", which has no log.
        w.writeLog("aaa", 2);
        w.writeLog("ccc", 1);
        w.download();
        QCOMPARE(w.rows().size(), std::size_t(4));

        // A memo in Japanese on the first row, keeping its time stamp.
        w.select(0);
        QVERIFY(withEditor(w, [](TfrmSub2& editor) {
            // A tab separates the fields of a stored line, so one inside a memo would shift all
            // that follows. It reaches the server as a space.
            in<QLineEdit>(editor, "eBiko")->setText(QStringLiteral("新しい\tメモ"));
            clickOk(editor);
        }));
        // A new target on the second row: a new time stamp and the reminder.
        w.select(1);
        QVERIFY(withEditor(w, [](TfrmSub2& editor) {
            // Blanks and the line break round the address have to go, as a line break would split
            // the entry in two. The stored target is the bare address.
            in<QLineEdit>(editor, "eOrgURL")->setText(QStringLiteral(" http://example.com/new\n "));
            clickOk(editor);
        }));
        // The fourth row goes, the third moves to the top.
        w.prompts().answerQuestion(true);
        // Deleting the last row first leaves "ccc" at index 2. Two moves up then take it past
        // "bbb" and "aaa", giving ccc, aaa, bbb. The selection moves along with the row, so the
        // second press needs no new select.
        w.select(3);
        QTest::mouseClick(w.find<QAbstractButton>("bDEL"), Qt::LeftButton);
        w.select(2);
        QTest::mouseClick(w.find<QAbstractButton>("bUE"), Qt::LeftButton);
        QTest::mouseClick(w.find<QAbstractButton>("bUE"), Qt::LeftButton);

        // Drops the download message and the delete question, so that the upload's own messages
        // can be compared alone.
        w.prompts().clear();
        w.upload();

        QCOMPARE(w.prompts().messages(), QStringList { msg::uploadDone.toString() });
        expectIdle(w, false);
        const std::vector<std::string> stored = serverLines(w);
        QCOMPARE(stored.size(), std::size_t(3));
        // The row was moved but not edited, so its memo and category return byte for byte although
        // neither is valid UTF-8. Writing back the shown text instead would have replaced those
        // bytes for good.
        QCOMPARE(stored[0], line("http://example.com/c", "ccc", rawMemo, "2010/01/01 00:00:03", "1", "\xff"));
        // Its category is none of this computer's names: it stays the row's own.
        QCOMPARE(
            stored[1], line("http://example.com/a", "aaa", "新しい メモ", "2010/01/01 00:00:01", "2", "本"));
        const std::vector<std::string> second = script_test::splitFields(stored[2]);
        QCOMPARE(second.size(), std::size_t(6));
        QCOMPARE(second[0], std::string("http://example.com/new"));
        QCOMPARE(second[1], std::string("bbb"));
        QCOMPARE(second[2], std::string("メモB 😀 ①"));
        // The clock is not set in this test, so the new time is checked only for being different
        // from the old one.
        QVERIFY(second[3] != "2010/01/01 00:00:02");
        QCOMPARE(second[4], std::string("0"));
        QCOMPARE(second[5], std::string("音楽"));

        // The uploaded file has to work for the scripts as well: a real visit to "bbb" is sent to
        // the new target, and the deleted "ddd" is not found.
        script_test::HttpClient visitor;
        const script_test::Response redirect = visitor.get(w.site().url() + "bbb");
        QCOMPARE(redirect.status, 302L);
        QCOMPARE(redirect.header("Location").value_or(""), std::string("http://example.com/new"));
        QCOMPARE(w.visit("ddd"), 404L);
    }

    void memosShowAsTextAndGoBackAsTheScriptsStoreThem_data() { addTransferModes(); }
    void memosShowAsTextAndGoBackAsTheScriptsStoreThem()
    {
        QFETCH(bool, ftp);
        DataPageWindow w(env(), "ul-escape");
        w.useFtp(ftp);
        // Holds the escapes for the double quote, both angle brackets, the ampersand and the
        // single quote, the last as &#039;. The upload has to produce these same spellings for the
        // stored line to match.
        const std::string escapedMemo = "日本語のメモ &quot;引用&quot; &lt;b&gt; &amp; &#039;x&#039;";
        const std::string olderMemo = "生の \"引用\" & <b>"; // stored unescaped by an older program
        const std::vector<std::string> stored = {
            line("http://example.com/a", "esc1", escapedMemo, "2010/01/01 00:00:01", "0", "本&amp;雑誌"),
            line("http://example.com/b", "esc2", olderMemo, "2010/01/01 00:00:02", "0", ""),
            line("http://example.com/c", "esc3", escapedMemo, "2010/01/01 00:00:03", "0", ""),
        };
        w.writeDataList(stored);
        w.download();
        const QString shown = QStringLiteral("日本語のメモ \"引用\" <b> & 'x'");
        QCOMPARE(w.rows()[0][4], shown);
        QCOMPARE(w.rows()[0][3], QStringLiteral("本&雑誌"));
        // The unescaped memo shows unchanged, since it contains nothing that reads as an escape.
        // On screen the two ways of storing look alike; the difference matters again at the
        // upload.
        QCOMPARE(w.rows()[1][4], S(olderMemo));

        // The editor shows the text; OK without a change writes the row's bytes back.
        for (int index : { 0, 1 }) {
            // Row 0 is stored escaped and row 1 unescaped. OK without a change must leave both as
            // they are, so the editor cannot simply escape whatever it shows: that would rewrite
            // row 1.
            w.select(index);
            QVERIFY(withEditor(w, [&](TfrmSub2& editor) {
                QCOMPARE(in<QLineEdit>(editor, "eBiko")->text(), w.rows()[std::size_t(index)][4]);
                clickOk(editor);
            }));
        }
        w.select(0);
        QVERIFY(withEditor(w, [](TfrmSub2& editor) {
            // The category is unescaped in the same way as the memo, and the choice has to offer
            // that text rather than the stored "本&amp;雑誌".
            QCOMPARE(in<QComboBox>(editor, "cboCate")->currentText(), QStringLiteral("本&雑誌"));
            clickOk(editor);
        }));
        // A typed memo goes to the server escaped exactly as a shortening stores it.
        w.select(2);
        QVERIFY(withEditor(w, [](TfrmSub2& editor) {
            in<QLineEdit>(editor, "eBiko")->setText(QStringLiteral("新しい \"引用\" <i> & 'y'"));
            clickOk(editor);
        }));
        w.prompts().clear();
        w.upload();

        QCOMPARE(w.prompts().messages(), QStringList { msg::uploadDone.toString() });
        const std::vector<std::string> after = serverLines(w);
        QCOMPARE(after.size(), std::size_t(3));
        QCOMPARE(after[0], stored[0]);
        QCOMPARE(after[1], stored[1]);
        // The typed quotes, brackets, ampersand and single quotes are escaped, while the time
        // stamp stays, because the target was not touched.
        QCOMPARE(after[2],
            line("http://example.com/c", "esc3", "新しい &quot;引用&quot; &lt;i&gt; &amp; &#039;y&#039;",
                "2010/01/01 00:00:03", "0", ""));
        // Adds an entry on the site after the upload, so the following download reads a list
        // written partly by the program and partly by the scripts.
        QVERIFY(w.shortenOnSite("http://example.com/d", "esc4"));
        w.prompts().clear();
        w.download();
        QCOMPARE(w.rows()[2][4], QStringLiteral("新しい \"引用\" <i> & 'y'"));
    }

    void theUploadKeepsWhatTheServerGainedSinceTheDownload_data() { addTransferModes(); }
    void theUploadKeepsWhatTheServerGainedSinceTheDownload()
    {
        QFETCH(bool, ftp);
        DataPageWindow w(env(), "ul-kept");
        w.useFtp(ftp);
        w.writeDataList({ line("http://example.com/a", "aaa"), line("http://example.com/b", "bbb") });
        w.download();
        // These entries are made after the download, so the copy knows nothing of them. The
        // deleted "aaa" is missing from the copy as well; what separates the two cases is that
        // "aaa" was among the downloaded short strings.
        for (const char* shortString : { "new1", "new2", "new3" })
            QVERIFY(w.shortenOnSite(std::string("http://example.com/") + shortString, shortString));
        w.prompts().answerQuestion(true);
        w.select(0);
        QTest::mouseClick(w.find<QAbstractButton>("bDEL"), Qt::LeftButton);
        w.prompts().clear();

        w.upload();

        // The second message counts the entries taken over from the server: 3 here, without the
        // deleted one.
        QCOMPARE(
            w.prompts().messages(), QStringList({ msg::uploadDone.toString(), msg::keptAddedEntries(3) }));
        // The copy's rows come first and the entries gained meanwhile follow in the server's
        // order.
        QCOMPARE(serverShortStrings(w), (std::vector<std::string> { "bbb", "new1", "new2", "new3" }));
        QCOMPARE(w.visit("aaa"), 404L);
        QCOMPARE(w.visit("new2"), 302L);
    }

    void aSecondDownloadForgetsTheStringsOfTheFirst_data() { addTransferModes(); }
    void aSecondDownloadForgetsTheStringsOfTheFirst()
    {
        QFETCH(bool, ftp);
        DataPageWindow w(env(), "dl-twice");
        w.useFtp(ftp);
        w.writeDataList({ line("http://example.com/a", "aaa") });
        w.download();
        // The list changed on the server meanwhile: "aaa" went, "bbb" came.
        w.writeDataList({ line("http://example.com/b", "bbb") });
        w.download();
        QCOMPARE(w.rows().size(), std::size_t(1));
        // After the second download "aaa" is made again on the site: an entry the server gained.
        QVERIFY(w.shortenOnSite("http://example.com/a-again", "aaa"));
        w.prompts().clear();

        w.upload();

        QCOMPARE(
            w.prompts().messages(), QStringList({ msg::uploadDone.toString(), msg::keptAddedEntries(1) }));
        // The copy holds just "bbb"; "aaa" is added behind it from the server's list.
        QCOMPARE(serverShortStrings(w), (std::vector<std::string> { "bbb", "aaa" }));
    }

    void theHttpUploadKeepsNothingOfTheAnswerForAMissingList()
    {
        DataPageWindow w(env(), "ul-nolist");
        w.useFtp(false);
        w.writeDataList({ line("http://example.com/a", "aaa") });
        w.download();
        // The list is gone from the server: its download answers 404 with a page of its own.
        std::filesystem::remove(w.site().dir() / "datalist.php");
        w.prompts().clear();

        w.upload();

        // No message about kept entries: nothing was merged in, and the copy alone becomes the new
        // list.
        QCOMPARE(w.prompts().messages(), QStringList { msg::uploadDone.toString() });
        QCOMPARE(serverShortStrings(w), std::vector<std::string> { "aaa" });
    }

    void theHttpUploadSendsWhatTheUploadFormSends()
    {
        DataPageWindow w(env(), "ul-request");
        w.useFtp(false);
        w.writeDataList({ line("http://example.com/a", "aaa", "メモ") });
        w.download();
        // The replacement script as installed, behind a note of what the upload request carried.
        w.site().write("sync_installed.php", w.site().read("sync.php"));
        w.site().write("sync.php",
            "<?php\nif ($_SERVER['REQUEST_METHOD'] === 'POST') {\n    $seen = '';\n"
            "    foreach (getallheaders() as $name => $value) {\n        $seen .= strtolower($name) . ': ' . "
            "$value . \"\\n\";\n    }\n"
            "    foreach ($_FILES as $field => $file) {\n"
            "        $seen .= 'file: ' . $field . ' ' . $file['name'] . ' ' . $file['type'] . \"\\n\";\n    "
            "}\n"
            "    file_put_contents(__DIR__ . '/seen.txt', $seen);\n}\n"
            "require __DIR__ . '/sync_installed.php';\n");

        w.upload();

        // The prompts were not cleared after the download, so its message comes first.
        QCOMPARE(w.prompts().messages(), QStringList({ kDone, msg::uploadDone.toString() }));
        const std::vector<std::string> seen = script_test::splitLines(w.site().read("seen.txt"));
        auto has = [&seen](const std::string& expected) {
            return std::find(seen.begin(), seen.end(), expected) != seen.end();
        };
        QVERIFY(has("referer: " + w.site().url() + "upload.php"));
        QVERIFY(has("accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
                    "application/msword, application/x-shockwave-flash, */*"));
        QVERIFY(has("accept-language: ja"));
        QVERIFY(has("pragma: no-cache"));
        // The boundary may differ from one request to the next, so just the part in front of it is
        // compared.
        QVERIFY(std::any_of(seen.begin(), seen.end(), [](const std::string& header) {
            return header.starts_with("content-type: multipart/form-data; boundary=");
        }));
        // PHP keeps the last part of "data\datalist.tmp".
        QVERIFY(std::any_of(seen.begin(), seen.end(),
            [](const std::string& file) { return file.starts_with("file: upload_file datalist.tmp "); }));
        // Counts the file parts: the request carries a single one, the list.
        QCOMPARE(std::count_if(
                     seen.begin(), seen.end(), [](const std::string& l) { return l.starts_with("file: "); }),
            1);
        QCOMPARE(serverLines(w),
            std::vector<std::string> {
                line("http://example.com/a", "aaa", "メモ", "2010/05/09 07:03:00", "0") });
        // The file that was sent stays in the work folder. Its size is the one line plus one byte
        // for the line end, so there is no carriage return.
        QCOMPARE(QFile(QDir(w.workFolder()).filePath(QStringLiteral("data/datalist.tmp"))).size(),
            qint64(line("http://example.com/a", "aaa", "メモ", "2010/05/09 07:03:00", "0").size() + 1));
    }

    void anEmptyListEmptiesTheServersList()
    {
        DataPageWindow w(env(), "ul-empty");
        w.writeDataList({ line("http://example.com/a", "aaa") });
        w.download();
        w.prompts().answerQuestion(true);
        w.select(0);
        QTest::mouseClick(w.find<QAbstractButton>("bDEL"), Qt::LeftButton);
        // The one downloaded entry was deleted by the user, so an empty upload is meant: the merge
        // must not bring "aaa" back as an entry the server gained.
        w.upload();
        QCOMPARE(w.dataList(), std::string());
        QCOMPARE(w.visit("aaa"), 404L);
    }

    void failuresOfTheUpload_data()
    {
        QTest::addColumn<bool>("ftp");
        // A spoil function gets the window to damage the site's files and a copy of the server's
        // entry to change its settings; a row uses the one it needs.
        QTest::addColumn<std::function<void(DataPageWindow&, ServerEntry&)>>("spoil");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stillPending");
        QTest::addColumn<bool>("serverPage");
        using Spoil = std::function<void(DataPageWindow&, ServerEntry&)>;
        // The replaced start page still answers, but not as the program's script, and that is
        // enough to stop the upload before any transfer.
        QTest::newRow("script gone") << true << Spoil([](DataPageWindow& w, ServerEntry&) {
            w.site().write("index.php", "<?php echo 'gone';\n");
        }) << smsg::scriptNotRunning.toString()
                                     << true << false;
        QTest::newRow("FTP password gone")
            << true << Spoil([](DataPageWindow&, ServerEntry& s) { s.ftpPassword.clear(); })
            << msg::ftpInfoMissing.toString() << true << true;
        QTest::newRow("FTP login refused")
            << true << Spoil([](DataPageWindow&, ServerEntry& s) { s.ftpPassword = QStringLiteral("wrong"); })
            << smsg::ftpConnectFailed.toString() << true << true;
        QTest::newRow("FTP folder gone") << true << Spoil([](DataPageWindow&, ServerEntry& s) {
            s.ftpPath = QStringLiteral("/public_html/nothere");
        }) << smsg::ftpEnterFolderFailed(QStringLiteral("/public_html/nothere"))
                                         << true << true;
        // Nothing was stored, so the copy stays uploadable.
        QTest::newRow("FTP list unreadable") << true << Spoil([](DataPageWindow& w, ServerEntry&) {
            std::filesystem::permissions(w.site().dir() / "datalist.php", std::filesystem::perms::none);
        }) << smsg::ftpTransferFailed(msg::dataListName.toString())
                                             << true << false;
        // The folder can be listed and entered but takes no new file. The list itself is still
        // readable, so this failure comes at a later step than an unreadable list.
        QTest::newRow("FTP folder not writable") << true << Spoil([](DataPageWindow& w, ServerEntry&) {
            std::filesystem::permissions(w.site().dir(),
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                    | std::filesystem::perms::group_read | std::filesystem::perms::group_exec
                    | std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        }) << smsg::ftpTransferFailed(msg::dataListName.toString())
                                                 << true << false;
        QTest::newRow("HTTP password changed")
            << false
            << Spoil([](DataPageWindow&, ServerEntry& s) { s.authPassword = QStringLiteral("wrong"); })
            << smsg::loginError.toString() << true << false;
        QTest::newRow("HTTP answer without success") << false << Spoil([](DataPageWindow& w, ServerEntry&) {
            // The form answers, the replacement does not.
            std::string sync = w.site().read("sync.php");
            // 22 is the length of the text searched for, so exactly that statement is replaced.
            // Should the installed script word it differently, find returns npos and replace
            // throws, which makes the mismatch show at once.
            sync.replace(sync.find("echo '<p>success</p>';"), 22, "echo 'no';");
            w.site().write("sync.php", sync);
        }) << msg::uploadFailed.toString() << true << false;
    }

    void failuresOfTheUpload()
    {
        QFETCH(bool, ftp);
        QFETCH(std::function<void(DataPageWindow&, ServerEntry&)>, spoil);
        QFETCH(QString, message);
        QFETCH(bool, stillPending);
        QFETCH(bool, serverPage);
        DataPageWindow w(env(), "ul-fail");
        w.useFtp(ftp);
        w.writeDataList({ line("http://example.com/a", "aaa") });
        // The download has to succeed with the intact server first; without it there would be no
        // copy whose upload could fail.
        w.download();
        // The server's entry changes on the server page after the download.
        ServerEntry server = w.siteServer();
        spoil(w, server);
        // Puts the changed entry into the server list, where the next upload picks it up. For the
        // rows that damage only the site, this writes back the same values.
        server_rows::fillRow(*w.find<QTreeWidget>("LvItiran")->topLevelItem(0), server);
        w.prompts().clear();

        w.upload();

        QCOMPARE(w.prompts().messages(), QStringList { message });
        // After a failure "bUL" stays on, so the user can correct the settings and send the same
        // copy again.
        expectIdle(w, stillPending);
        QCOMPARE(w.find<QTabWidget>("PageControl1")->currentIndex(), serverPage ? 1 : 0);
        // Two of the rows took rights away. The folder and the file get them back before the list
        // is read, and for the other rows this changes nothing that matters to the check.
        std::filesystem::permissions(w.site().dir(), std::filesystem::perms::all);
        std::filesystem::permissions(w.site().dir() / "datalist.php",
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        // Whatever went wrong, the server still has its old entry complete.
        QCOMPARE(serverLines(w), std::vector<std::string> { line("http://example.com/a", "aaa") });
    }

    // ---------------------------------------------------------------- the editor, delete and move

    void theEditorShowsTheRow()
    {
        DataPageWindow w(env(), "ed-show");
        w.writeDataList(
            { line("http://example.com/a", "aaa", "メモ", "2010/01/01 00:00:01", "0", "知らない") });
        w.writeLog("aaa", 4);
        w.download();
        w.select(0);
        // The values are copied out and compared after the editor has closed, because a failing
        // check inside the lambda leaves just the lambda, not the test.
        QString tiny, target, count, category, memo;
        QSize size;
        bool fixed = false;
        QStringList categories;
        QVERIFY(withEditor(w, [&](TfrmSub2& editor) {
            tiny = in<QLineEdit>(editor, "eTinyURL")->text();
            target = in<QLineEdit>(editor, "eOrgURL")->text();
            count = in<QLineEdit>(editor, "eACCES")->text();
            category = in<QComboBox>(editor, "cboCate")->currentText();
            const auto* choice = in<QComboBox>(editor, "cboCate");
            for (int i = 0; i < choice->count(); ++i)
                categories << choice->itemText(i);
            memo = in<QLineEdit>(editor, "eBiko")->text();
            size = editor.size();
            // Equal minimum and maximum sizes are how Qt expresses a window that cannot be
            // resized.
            fixed = editor.minimumSize() == editor.maximumSize();
            // Filling the fields from the row must not count as an edit of the target, or OK would
            // give a new time stamp to a row nobody changed.
            QVERIFY(!editor.targetEdited());
            QVERIFY(in<QLineEdit>(editor, "eTinyURL")->isReadOnly());
            QCOMPARE(in<QLineEdit>(editor, "eACCES")->maxLength(), 10);
            QCOMPARE(editor.windowTitle(), QStringLiteral("短縮データ編集"));
            QTest::mouseClick(in<QAbstractButton>(editor, "SpeedButton1"), Qt::LeftButton);
        }));
        QCOMPARE(tiny, S(w.site().url()) + "aaa");
        QCOMPARE(target, QStringLiteral("http://example.com/a"));
        QCOMPARE(count, QStringLiteral("4"));
        // A category that is none of this computer's names is the row's own choice.
        QCOMPARE(category, QStringLiteral("知らない"));
        // The first entry stands for no category. The row's own category is added to the choice,
        // since otherwise OK would have nothing to keep it by.
        QCOMPARE(categories, QStringList({ QStringLiteral("未選択"), QStringLiteral("知らない") }));
        QCOMPARE(memo, QStringLiteral("メモ"));
        QCOMPARE(size, QSize(564, 293));
        QVERIFY(fixed);
        // Cancel wrote nothing.
        QCOMPARE(w.rows()[0][3], QStringLiteral("知らない"));
    }

    void theEditorWritesBack()
    {
        DataPageWindow w(env(), "ed-write");
        w.writeDataList({ line("http://example.com/a", "aaa", "メモ", "2010/01/01 00:00:01") });
        w.download();
        TfrmSub2& editor = editorOf(w);
        // Stops the clock at a known time, so that the new time stamp can be compared exactly
        // further down.
        w.clock().setNow(QDateTime(QDate(2012, 3, 4), QTime(17, 5, 6)));
        QUrl opened;
        // Takes the browser's place: it notes the address and returns true for "opened". The
        // function stays set for later openings of the same editor until another replaces it, so
        // "opened" has to outlive them.
        editor.setUrlOpener([&opened](const QUrl& url) {
            opened = url;
            return true;
        });
        w.prompts().clear();
        w.select(0);

        // Only the memo: the time stamp stays, no reminder, the empty category stays empty; an
        // empty count is saved as 0.
        QVERIFY(withEditor(w, [&](TfrmSub2& e) {
            in<QLineEdit>(e, "eACCES")->clear();
            in<QLineEdit>(e, "eBiko")->setText(QStringLiteral(" 新しいメモ "));
            // "bCheck" opens the short address, not the target, and leaves the editor open, so
            // clickOk still finds it.
            QTest::mouseClick(in<QAbstractButton>(e, "bCheck"), Qt::LeftButton);
            clickOk(e);
        }));
        // The blanks round the memo are the user's text and stay, unlike those round a target. The
        // count field was cleared, yet the row gets "0".
        QCOMPARE(w.rows()[0],
            row({ S(w.site().url()) + "aaa", "http://example.com/a", "0", "", " 新しいメモ ",
                "2010/01/01 00:00:01", "" }));
        QCOMPARE(w.prompts().messages(), QStringList());
        QCOMPARE(opened, QUrl(S(w.site().url()) + "aaa"));

        // No browser takes the address: the user is told, and the editor stays open.
        editor.setUrlOpener([](const QUrl&) { return false; });
        bool stillOpen = false;
        QVERIFY(withEditor(w, [&](TfrmSub2& e) {
            QTest::mouseClick(in<QAbstractButton>(e, "bCheck"), Qt::LeftButton);
            stillOpen = e.isVisible();
            // Closes the editor without writing anything, so the next part starts from the same
            // row.
            e.reject();
        }));
        QVERIFY(stillOpen);
        QCOMPARE(w.prompts().messages(), QStringList { msg::noBrowser(S(w.site().url()) + "aaa") });
        w.prompts().clear();

        // The same target typed again still counts as a change.
        QVERIFY(withEditor(w, [&](TfrmSub2& e) {
            in<QLineEdit>(e, "eOrgURL")->clear();
            // What counts is that the user typed in the field, not that the text differs: the
            // target ends up as it was, and still the row gets the clock's time and the reminder
            // appears.
            QTest::keyClicks(in<QLineEdit>(e, "eOrgURL"), QStringLiteral("http://example.com/a"));
            clickOk(e);
        }));
        QCOMPARE(w.rows()[0][5], QStringLiteral("2012/03/04 17:05:06"));
        QCOMPARE(w.prompts().messages(), QStringList { msg::targetChanged.toString() });
    }

    void theEditorRefusesATargetNoVisitorCanBeSentTo_data()
    {
        // Between them the rows lack a text, a scheme, a web scheme or a host; a redirect to any
        // of these would lead a visitor nowhere.
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks only") << QStringLiteral("  ");
        QTest::newRow("no scheme") << QStringLiteral("example.com/x");
        QTest::newRow("another scheme") << QStringLiteral("ftp://example.com/x");
        QTest::newRow("no host") << QStringLiteral("http://");
    }
    void theEditorRefusesATargetNoVisitorCanBeSentTo()
    {
        QFETCH(QString, typed);
        DataPageWindow w(env(), "ed-bad");
        w.writeDataList({ line("http://example.com/a", "aaa", "メモ", "2010/01/01 00:00:01") });
        w.download();
        w.prompts().clear();
        w.select(0);
        bool stillOpen = false;
        QVERIFY(withEditor(w, [&](TfrmSub2& e) {
            in<QLineEdit>(e, "eOrgURL")->setText(typed);
            clickOk(e);
            // Read right after the press on OK, while still inside: withEditor closes an editor
            // that is left open, so afterwards it would be hidden in either case.
            stillOpen = e.isVisible();
        }));
        QVERIFY(stillOpen);
        QCOMPARE(w.prompts().messages(), QStringList { msg::badTarget.toString() });
        QCOMPARE(w.rows()[0][1], QStringLiteral("http://example.com/a"));
        // The old time stamp shows that the refusal came before anything was written to the row.
        QCOMPARE(w.rows()[0][5], QStringLiteral("2010/01/01 00:00:01"));
    }

    void aDoubleClickOpensTheEditor()
    {
        DataPageWindow w(env(), "ed-dbl");
        w.writeDataList({ line("http://example.com/a", "aaa") });
        w.download();
        w.showDataPage();
        QString shown;
        QTreeView& view = w.list();
        // The cell's position is known once the view is laid out and on screen; before that,
        // visualRect could give an empty rectangle.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect cell = view.visualRect(w.model().index(0, 0));
        QVERIFY(cell.isValid());
        // A real double click starts with a single click, which also selects the row the editor
        // will show. Positions are given for the viewport, where the view takes its mouse events.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
        // Opening by double click blocks just as the button does, so the reading of the field is
        // again handed over in advance.
        QVERIFY(withModal(
            editorOf(w), [&] { QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center()); },
            [&] { shown = in<QLineEdit>(editorOf(w), "eTinyURL")->text(); }));
        QCOMPARE(shown, S(w.site().url()) + "aaa");
    }

    void anEditAfterTheUploadMakesTheCopyPendingAgain()
    {
        DataPageWindow w(env(), "ed-again");
        w.writeDataList({ line("http://example.com/a", "aaa"), line("http://example.com/b", "bbb") });
        w.download();
        w.upload();
        QVERIFY(!enabled(w, "bUL"));
        w.select(1);
        // Moving a row changes no field, but the order is part of the list, so it counts as an
        // edit and turns "bUL" on again.
        QTest::mouseClick(w.find<QAbstractButton>("bUE"), Qt::LeftButton);
        QVERIFY(enabled(w, "bUL"));
        w.upload();
        // The second upload carries the new order: "bbb" now stands in the first line on the
        // server.
        QCOMPARE(script_test::splitFields(serverLines(w).at(0)).at(1), std::string("bbb"));
    }

    void deleteAndMove()
    {
        DataPageWindow w(env(), "ed-move");
        w.writeDataList({ line("http://a/", "aaa"), line("http://b/", "bbb"), line("http://c/", "ccc") });
        w.download();
        // Reduces the rows to the part of the short address after the last slash, so an order
        // reads as "aaa,bbb,ccc".
        auto order = [&w] {
            QStringList shortStrings;
            for (const QStringList& texts : w.rows())
                shortStrings << texts[0].section(QLatin1Char('/'), -1);
            return shortStrings.join(QLatin1Char(','));
        };
        auto press = [&w](const char* name) {
            QTest::mouseClick(w.find<QAbstractButton>(name), Qt::LeftButton);
        };

        // Up from the top wraps round: aaa,bbb,ccc becomes bbb,ccc,aaa, and the selection goes
        // along to row 2. Down from the bottom does not wrap, so the next press changes nothing.
        w.select(0);
        press("bUE");
        QCOMPARE(order(), QStringLiteral("bbb,ccc,aaa"));
        QVERIFY(w.list().selectionModel()->isRowSelected(2));
        press("bSITA");
        QCOMPARE(order(), QStringLiteral("bbb,ccc,aaa"));
        w.select(0);
        // One step down swaps neighbours: bbb,ccc,aaa becomes ccc,bbb,aaa.
        press("bSITA");
        QCOMPARE(order(), QStringLiteral("ccc,bbb,aaa"));

        // Two selected: only the first in display order goes, and only after Yes.
        w.list().clearSelection();
        // Row 2 is selected before row 1 on purpose. The deletion takes "bbb" at row 1, so it goes
        // by the place in the list and not by the order of selecting.
        for (const int row : { 2, 1 })
            w.list().selectionModel()->select(
                w.model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.prompts().clear();
        w.prompts().answerQuestion(false);
        press("bDEL");
        QCOMPARE(order(), QStringLiteral("ccc,bbb,aaa"));
        w.prompts().answerQuestion(true);
        press("bDEL");
        QCOMPARE(order(), QStringLiteral("ccc,aaa"));
        // Both presses asked; the first was answered No and left the list alone.
        QCOMPARE(w.prompts().questions(), QStringList(2, msg::deleteQuestion.toString()));

        // The buttons stay enabled without a selection, as they depend on the list having rows, so
        // the handlers have to cope with none. The three presses bring two notices, and the order
        // stays.
        w.list().clearSelection();
        press("bDEL");
        press("bEdit");
        press("bUE");
        QCOMPARE(w.prompts().messages(), QStringList(2, smsg::notSelected.toString()));
        QCOMPARE(order(), QStringLiteral("ccc,aaa"));
    }

    void theWindowKeepsRepaintingWithAThousandEntries_data() { addTransferModes(); }
    void theWindowKeepsRepaintingWithAThousandEntries()
    {
        QFETCH(bool, ftp);
        DataPageWindow w(env(), "gap");
        w.useFtp(ftp);
        std::vector<std::string> lines;
        for (int i = 0; i < 1000; ++i) {
            const std::string shortString = "g" + std::to_string(i);
            lines.push_back(line("http://example.com/" + std::to_string(i), shortString, "メモ",
                "2010/01/01 00:00:00", "0", "未選択"));
            // The counts run from 0 to 50 and start again, so the last row, 999, has 30 visits.
            w.writeLog(shortString, i % 51);
        }
        w.writeDataList(lines);

        // What the window paints while a handler runs. A handler that held the event loop for its
        // whole work would have the window paint nothing before it returned, however fast the
        // machine; one that lets it run repaints what changed at the start (the disabled buttons,
        // the progress), whatever the load.
        const auto* progress = w.find<QLabel>("lblCountProgress");
        struct Painted
        {
            int paints = 0;
            QStringList progressShown; // the progress texts painted
            bool enabledWhileCounting = false; // a data control painted enabled meanwhile
        };
        // Set on the application, this filter sees an event before the widget it is meant for. It
        // only counts and returns false, so the painting goes on as usual.
        class PaintWatch final : public QObject
        {
        public:
            PaintWatch(DataPageWindow& w, const QLabel& progress, Painted& into)
                : m_w(w)
                , m_progress(progress)
                , m_into(into)
            { }

        protected:
            bool eventFilter(QObject* object, QEvent* event) override
            {
                // The cast is allowed only after isWidgetType has said yes. Comparing the
                // top-level windows leaves out paints of other windows, such as a message box.
                if (event->type() != QEvent::Paint || !object->isWidgetType()
                    || static_cast<QWidget*>(object)->window() != m_progress.window())
                    return false;
                ++m_into.paints;
                if (object == &m_progress) {
                    m_into.progressShown << m_progress.text();
                    // Once true it stays true: a single paint of the progress with "bDL" or "bUL"
                    // enabled is enough to fail the test.
                    m_into.enabledWhileCounting
                        = m_into.enabledWhileCounting || enabled(m_w, "bDL") || enabled(m_w, "bUL");
                }
                return false;
            }

        private:
            DataPageWindow& m_w;
            const QLabel& m_progress;
            Painted& m_into;
        };
        // The filter is installed just for the given work and taken off before it is destroyed, so
        // each result holds the paints of one download or one upload.
        auto watch = [&](const std::function<void()>& work) {
            Painted painted;
            PaintWatch filter(w, *progress, painted);
            qApp->installEventFilter(&filter);
            work();
            qApp->removeEventFilter(&filter);
            return painted;
        };

        // A label on a hidden page gets no paint events, so without this the list of progress
        // texts would stay empty.
        w.showDataPage(); // the user's click is on the data page, whose progress shows
        const Painted download = watch([&] { w.download(); });
        QCOMPARE(w.prompts().messages(), QStringList { kDone });
        QCOMPARE(w.rows().size(), std::size_t(1000));
        QCOMPARE(w.rows()[999][2], QString::number(999 % 51));
        // Meanwhile the progress of the counts showed, with the data controls still disabled.
        QVERIFY(!download.progressShown.isEmpty());
        // The first painted text has to name the task and the total of 1000 already; the number in
        // between depends on when the paint happens and is not checked.
        QVERIFY2(download.progressShown.front().startsWith(QStringLiteral("アクセス数取得中 ")),
            qPrintable(download.progressShown.front()));
        QVERIFY2(download.progressShown.front().endsWith(QStringLiteral(" / 1000")),
            qPrintable(download.progressShown.front()));
        QVERIFY(!download.enabledWhileCounting);
        QVERIFY(progress->isHidden());
        const Painted upload = watch([&] { w.upload(); });
        QCOMPARE(w.prompts().messages(), QStringList({ kDone, msg::uploadDone.toString() }));
        // The upload has no progress text to look for, so a single repaint before it returned is
        // the proof that the event loop ran.
        QVERIFY2(upload.paints > 0, "nothing of the window was painted during the upload");
    }

    void withoutServersNothingIsTried()
    {
        // The function discards the site's entry, so the window starts with an empty server list
        // and there is nothing to select.
        DataPageWindow w(env(), "dl-none", [](const ServerEntry&) { return std::vector<ServerEntry> {}; });
        w.download();
        // The notice is the whole outcome: the download ends before any connection, so no second
        // message about a failed one follows.
        QCOMPARE(w.prompts().messages(), QStringList { smsg::noServer.toString() });
    }
};

int main(int argc, char* argv[])
{
    // Stands where QTEST_MAIN would: the test class is handed over as a type and its result
    // becomes the exit code.
    return runIsolated<DataPageTest>(argc, argv);
}

#include "data_page_test.moc"
