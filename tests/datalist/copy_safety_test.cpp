// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The server's list is never lost through the data page: the real window against the scripts and
// the FTP server of the local test host, in both transfer modes where both exist. Every road
// that once emptied the list or dropped edits without a word, and a random walk over the page's
// actions that checks after every step that no entry the user did not delete has gone.

#include "core/main_window/server_rows.h"
#include "datalist/data_page.h"
#include "datalist/rules/messages.h"
#include "shortening/rules/messages.h"
#include "tests/datalist/data_page_window.h"
#include "tests/datalist/refusing_ftp_server.h"
#include "tests/platform/http_test_peer.h"
#include "tests/support/sandbox_test_case.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

using namespace datapage_test;
namespace msg = datalist::msg;

namespace {

const QString kDiscardQuestion = QStringLiteral("未更新の変更があります。破棄しますか？");

std::set<std::string> serverShortStrings(const DataPageWindow& w)
{
    std::set<std::string> strings;
    for (const std::string& stored : script_test::splitLines(w.dataList())) {
        const std::vector<std::string> fields = script_test::splitFields(stored);
        if (fields.size() > 1)
            strings.insert(fields[1]);
    }
    return strings;
}

void click(DataPageWindow& w, const char* name)
{
    QTest::mouseClick(w.find<QAbstractButton>(name), Qt::LeftButton);
}

// "短縮" on the page "短縮処理" with the URL and the wished short string.
void shortenInWindow(DataPageWindow& w, const QString& target, const QString& shortString)
{
    w.find<QLineEdit>("eOrgURL")->setText(target);
    w.find<QLineEdit>("eTinyString")->setText(shortString);
    click(w, "bShortn");
}

// "CSV連続短縮" of a file of one URL; the ten-line notice is confirmed, the output not saved.
// discard answers the question about the unsaved copy when it is asked.
void csvBatchInWindow(DataPageWindow& w, const QString& target, bool discard)
{
    const QString path = QDir(w.workFolder()).filePath(QStringLiteral("batch.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(("\"" + target + "\",\"\",\"\",\"\"\r\n").toUtf8());
    file.close();
    w.prompts().answerQuestion(true);
    w.prompts().answerOpenFile(path);
    w.prompts().answerQuestion(discard);
    w.prompts().answerSaveFile(std::nullopt);
    click(w, "bCSV");
}

// The user picks the next server in the selector.
void chooseNextServer(DataPageWindow& w)
{
    auto* selector = w.find<QComboBox>("cboSelectSV");
    selector->setFocus();
    QTest::keyClick(selector, Qt::Key_Down);
}

void deleteRow(DataPageWindow& w, int index)
{
    w.prompts().answerQuestion(true);
    w.select(index);
    click(w, "bDEL");
}

// A target that answers after a while, so that a link check is still running when the test acts.
testpeer::PeerHandler slowTarget()
{
    return [](const testpeer::PeerRequest&, testpeer::PeerConnection& connection) {
        connection.pause(400);
        connection.send(testpeer::answer(200, "page"));
    };
}

std::vector<ServerEntry> twoServers(const ServerEntry& site)
{
    ServerEntry other = site;
    other.name = QStringLiteral("別名");
    return { site, other };
}

} // namespace

class CopySafetyTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:
    // Download, link check, a shortening meanwhile: the page is emptied and "▲更新" stays off;
    // pressed anyway, the upload refuses, and the server keeps its entries and the new one.
    void theWipeSequenceLeavesTheServersListWhole_data() { addTransferModes(); }
    void theWipeSequenceLeavesTheServersListWhole()
    {
        QFETCH(bool, ftp);
        testpeer::HttpPeer targets(slowTarget());
        DataPageWindow w(env(), "wipe");
        w.useFtp(ftp);
        w.writeDataList({ line(targets.url("/a"), "wipe1"), line(targets.url("/b"), "wipe2"),
            line(targets.url("/c"), "wipe3") });
        w.showDataPage();
        w.download();
        QVERIFY(w.find<QWidget>("bUL")->isEnabled());
        w.prompts().clear();

        QTimer::singleShot(50, w.find<QWidget>("bLinkCheck"), [&w] {
            w.find<QTabWidget>("PageControl2")->setCurrentIndex(0);
            shortenInWindow(w, QStringLiteral("http://example.com/new"), QStringLiteral("wipenew"));
        });
        click(w, "bLinkCheck");

        QCOMPARE(w.model().count(), 0);
        QVERIFY(!w.find<QWidget>("bUL")->isEnabled());
        // Whatever reaches the handler, it replaces nothing with an emptied page.
        w.prompts().clear();
        w.window().findChild<DataPage*>()->bULClick();
        QCOMPARE(w.prompts().messages(), QStringList { msg::noCopyToUpload.toString() });
        QCOMPARE(serverShortStrings(w), (std::set<std::string> { "wipe1", "wipe2", "wipe3", "wipenew" }));
    }

    // An upload of rows that were not downloaded from this server in this run is refused.
    void aCopyNotDownloadedIsNotUploaded()
    {
        DataPageWindow w(env(), "nocopy");
        w.writeDataList({ line("http://example.com/a", "keep1"), line("http://example.com/b", "keep2") });
        w.showDataPage();
        w.addRow({ QStringLiteral("other"), QStringLiteral("http://example.com/o") });
        w.window().findChild<DataPage*>()->bULClick();
        QCOMPARE(w.prompts().messages(), QStringList { msg::noCopyToUpload.toString() });
        QVERIFY(!w.find<QWidget>("bUL")->isEnabled());
        QCOMPARE(serverShortStrings(w), (std::set<std::string> { "keep1", "keep2" }));
    }

    // Each action that drops a copy with edits not uploaded asks first (default No); No keeps
    // the copy and does nothing, Yes lets the action go on.
    void eachDiscardAsks_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("discard");
        for (const char* road : { "download", "server change", "shortening", "CSV batch", "close" }) {
            QTest::newRow((QString::fromLatin1(road) + " / No").toUtf8())
                << QString::fromLatin1(road) << false;
            QTest::newRow((QString::fromLatin1(road) + " / Yes").toUtf8())
                << QString::fromLatin1(road) << true;
        }
    }
    void eachDiscardAsks()
    {
        QFETCH(QString, road);
        QFETCH(bool, discard);
        DataPageWindow w(env(), "discard", twoServers);
        w.writeDataList({ line("http://example.com/a", "dis1"), line("http://example.com/b", "dis2") });
        w.showDataPage();
        w.download();
        deleteRow(w, 0);
        const std::vector<QStringList> edited = w.rows();
        w.prompts().clear();

        if (road == "download") {
            w.prompts().answerQuestion(discard);
            w.download();
        } else if (road == "server change") {
            w.prompts().answerQuestion(discard);
            chooseNextServer(w);
        } else if (road == "shortening") {
            w.prompts().answerQuestion(discard);
            shortenInWindow(w, QStringLiteral("http://example.com/n"), QStringLiteral("disnew"));
        } else if (road == "CSV batch") {
            csvBatchInWindow(w, QStringLiteral("http://example.com/csv"), discard);
        } else if (road == "close") {
            w.prompts().answerQuestion(discard);
            w.prompts().answerQuestion(false); // no backup
            w.window().close();
        }

        QVERIFY(w.prompts().questions().contains(kDiscardQuestion));
        for (const prompts::RecordingPrompts::Record& record : w.prompts().records())
            if (record.text == kDiscardQuestion)
                QVERIFY(record.defaultNo);
        const std::set<std::string> server = serverShortStrings(w);
        if (!discard) {
            QCOMPARE(w.rows(), edited);
            QVERIFY(w.find<QWidget>("bUL")->isEnabled());
            QCOMPARE(w.find<QComboBox>("cboSelectSV")->currentIndex(), 0);
            QVERIFY(w.window().isVisible());
            QCOMPARE(server, (std::set<std::string> { "dis1", "dis2" }));
            return;
        }
        if (road == "download")
            QCOMPARE(w.rows().size(), std::size_t(2));
        else if (road == "close")
            QVERIFY(!w.window().isVisible());
        else
            QCOMPARE(w.model().count(), 0);
        if (road == "shortening")
            QVERIFY(server.contains("disnew"));
        if (road == "CSV batch")
            QCOMPARE(server.size(), std::size_t(3));
    }

    // A download that fails after the user let the copy go loses nothing: the copy stays, still
    // uploadable, and its upload later carries the user's deletion.
    void aFailedDownloadKeepsTheCopy_data() { addTransferModes(); }
    void aFailedDownloadKeepsTheCopy()
    {
        QFETCH(bool, ftp);
        DataPageWindow w(env(), "dlfail");
        w.useFtp(ftp);
        w.writeDataList({ line("http://example.com/a", "df1"), line("http://example.com/b", "df2") });
        w.showDataPage();
        w.download();
        deleteRow(w, 0);
        const std::vector<QStringList> edited = w.rows();
        QTreeWidgetItem& serverRow = *w.find<QTreeWidget>("LvItiran")->topLevelItem(0);
        ServerEntry spoiled = w.siteServer();
        (ftp ? spoiled.ftpPassword : spoiled.authPassword) = QStringLiteral("wrong");
        server_rows::fillRow(serverRow, spoiled);
        w.prompts().clear();
        w.prompts().answerQuestion(true);

        w.download();

        QCOMPARE(w.prompts().messages(),
            QStringList { ftp ? shortening::msg::ftpConnectFailed.toString()
                              : shortening::msg::loginError.toString() });
        QCOMPARE(w.rows(), edited);
        QVERIFY(w.find<QWidget>("bUL")->isEnabled());
        server_rows::fillRow(serverRow, w.siteServer());
        w.find<QTabWidget>("PageControl1")->setCurrentIndex(0);
        w.upload();
        QCOMPARE(serverShortStrings(w), std::set<std::string> { "df2" });
    }

    // On a host that refuses to rename over an existing file the upload still replaces the list
    // whole, and leaves nothing of its steps beside it.
    void anFtpHostRefusingRenameOverGetsTheNewList()
    {
        QTemporaryDir folder;
        test_ftp::RefusingFtpServer refusing(env(), folder.path().toStdString());
        QVERIFY2(refusing.port() != 0, "the refusing FTP server did not start");
        DataPageWindow w(env(), "refusing", [&refusing](ServerEntry server) {
            server.ftpHost = QStringLiteral("127.0.0.1:%1").arg(refusing.port());
            return std::vector<ServerEntry> { server };
        });
        w.writeDataList({ line("http://example.com/a", "rf1"), line("http://example.com/b", "rf2") });
        w.showDataPage();
        w.download();
        deleteRow(w, 0);
        QVERIFY(w.shortenOnSite("http://example.com/n", "rfnew"));
        w.prompts().clear();

        w.upload();

        QCOMPARE(
            w.prompts().messages(), QStringList({ msg::uploadDone.toString(), msg::keptAddedEntries(1) }));
        QCOMPARE(serverShortStrings(w), (std::set<std::string> { "rf2", "rfnew" }));
        for (const std::string& name : w.site().listing())
            QVERIFY2(!name.starts_with("datalist_upload") && name != "datalist_prev.php", name.c_str());
    }

    // A copy as downloaded holds nothing to lose: no question.
    void anUnchangedCopyGoesWithoutAQuestion()
    {
        DataPageWindow w(env(), "unchanged", twoServers);
        w.writeDataList({ line("http://example.com/a", "unch1") });
        w.showDataPage();
        w.download();
        w.prompts().clear();
        chooseNextServer(w);
        QCOMPARE(w.find<QComboBox>("cboSelectSV")->currentIndex(), 1);
        QCOMPARE(w.model().count(), 0);
        QVERIFY(w.prompts().questions().isEmpty());
    }

    // The list changes on the server between the upload's read and its replacement: the script
    // refuses the stale upload, the program reads and merges again, and the new entry stays.
    void aStaleHttpUploadIsMergedAgain()
    {
        DataPageWindow w(env(), "stale");
        w.useFtp(false);
        w.writeDataList({ line("http://example.com/a", "st1"), line("http://example.com/b", "st2") });
        w.showDataPage();
        w.download();
        deleteRow(w, 1);
        // The first upload request finds an entry appended just before it is handled.
        w.site().write("sync_installed.php", w.site().read("sync.php"));
        w.site().write("sync.php",
            "<?php\nif ($_SERVER['REQUEST_METHOD'] === 'POST' && !file_exists(__DIR__ . '/raced')) {\n"
            "    touch(__DIR__ . '/raced');\n"
            "    file_put_contents(__DIR__ . '/datalist.php', \"http://example.com/r\\tstrace\\t\\t"
            "2010/05/09 07:03:00\\t0\\t\\n\", FILE_APPEND);\n}\n"
            "require __DIR__ . '/sync_installed.php';\n");
        w.prompts().clear();

        w.upload();

        QCOMPARE(
            w.prompts().messages(), QStringList({ msg::uploadDone.toString(), msg::keptAddedEntries(1) }));
        QCOMPARE(serverShortStrings(w), (std::set<std::string> { "st1", "strace" }));
        QVERIFY(w.site().exists("raced"));
    }

    // A close asked for while the upload runs waits for it: the server gets the new list whole.
    void aCloseDuringTheUploadWaitsForIt_data() { addTransferModes(); }
    void aCloseDuringTheUploadWaitsForIt()
    {
        QFETCH(bool, ftp);
        DataPageWindow w(env(), "closeul");
        w.useFtp(ftp);
        std::vector<std::string> lines;
        for (int i = 0; i < 3000; ++i)
            lines.push_back(line("http://example.com/" + std::to_string(i), "cl" + std::to_string(i)));
        w.writeDataList(lines);
        w.showDataPage();
        w.download();
        deleteRow(w, 0);
        w.prompts().clear();
        w.prompts().answerQuestion(false); // no backup

        // Runs inside the upload's first wait for the server.
        QTimer::singleShot(0, &w.window(), &QWidget::close);
        w.upload();

        QCOMPARE(w.prompts().messages().value(0), msg::uploadDone.toString());
        QTRY_VERIFY(!w.window().isVisible());
        const std::set<std::string> server = serverShortStrings(w);
        QCOMPARE(server.size(), std::size_t(2999));
        QVERIFY(!server.contains("cl0"));
    }

    // Any walk over the page's actions: no entry leaves the server unless the user deleted it
    // in the copy that was uploaded.
    void randomActionsNeverLoseAnEntry_data()
    {
        QTest::addColumn<bool>("ftp");
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : { 1U, 2U, 3U, 4U }) {
            QTest::newRow(("FTP " + std::to_string(seed)).c_str()) << true << seed;
            QTest::newRow(("HTTP " + std::to_string(seed)).c_str()) << false << seed;
        }
    }
    void randomActionsNeverLoseAnEntry()
    {
        QFETCH(bool, ftp);
        QFETCH(unsigned, seed);
        testpeer::HttpPeer targets(slowTarget());
        DataPageWindow w(env(), "walk", twoServers);
        w.useFtp(ftp);
        std::vector<std::string> start;
        for (int i = 0; i < 5; ++i)
            start.push_back(line(targets.url("/t"), "wk" + std::to_string(i)));
        w.writeDataList(start);
        w.showDataPage();

        std::set<std::string> mustStay = serverShortStrings(w);
        std::set<std::string> deletedInCopy;
        std::mt19937 random(seed);
        int made = 0;
        QStringList walk;
        // Downloads, deletions and uploads come up more often than the rest.
        const int actions[] = { 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 7, 7 };
        for (int step = 0; step < 24; ++step) {
            const int action
                = actions[std::uniform_int_distribution<std::size_t>(0, std::size(actions) - 1)(random)];
            const bool yes = std::uniform_int_distribution<int>(0, 1)(random) == 1;
            const int rows = w.model().count();
            const int row = rows > 0 ? std::uniform_int_distribution<int>(0, rows - 1)(random) : -1;
            w.prompts().clear();
            switch (action) {
            case 0:
                walk << "download";
                w.prompts().answerQuestion(yes);
                w.download();
                if (w.prompts().messages().contains(msg::downloadDone.toString()))
                    deletedInCopy.clear();
                break;
            case 1:
                if (row < 0 || !w.find<QWidget>("bDEL")->isEnabled())
                    break;
                walk << "delete";
                deletedInCopy.insert(
                    w.model().text(row, 0).mid(static_cast<int>(w.site().url().size())).toStdString());
                deleteRow(w, row);
                break;
            case 2:
                if (row < 0)
                    break;
                walk << "move";
                w.select(row);
                click(w, yes ? "bUE" : "bSITA");
                break;
            case 3:
                walk << "shorten";
                w.prompts().answerQuestion(yes);
                shortenInWindow(
                    w, QStringLiteral("http://example.com/s"), QStringLiteral("wks%1").arg(++made));
                break;
            case 4:
                walk << "csv";
                csvBatchInWindow(w, QStringLiteral("http://example.com/c"), yes);
                break;
            case 5:
                walk << "check";
                // Stopped at once, or a shortening meanwhile.
                QTimer::singleShot(30, w.find<QWidget>("bLinkCheck"), [&w, yes, &made] {
                    if (yes)
                        click(w, "bTeisi");
                    else
                        shortenInWindow(
                            w, QStringLiteral("http://example.com/m"), QStringLiteral("wkm%1").arg(++made));
                });
                click(w, "bLinkCheck");
                break;
            case 6:
                walk << "server";
                w.prompts().answerQuestion(yes);
                if (w.find<QComboBox>("cboSelectSV")->currentIndex() == 1) {
                    auto* selector = w.find<QComboBox>("cboSelectSV");
                    selector->setFocus();
                    QTest::keyClick(selector, Qt::Key_Up);
                } else {
                    chooseNextServer(w);
                }
                break;
            default:
                walk << "upload";
                w.window().findChild<DataPage*>()->bULClick();
                if (w.prompts().messages().contains(msg::uploadDone.toString())) {
                    for (const std::string& gone : deletedInCopy)
                        mustStay.erase(gone);
                    deletedInCopy.clear();
                }
                break;
            }
            const std::set<std::string> server = serverShortStrings(w);
            for (const std::string& entry : mustStay)
                QVERIFY2(server.contains(entry),
                    qPrintable(QStringLiteral("%1 lost after %2")
                                   .arg(QString::fromStdString(entry), walk.join(", "))));
            // What the server gained is kept from now on.
            mustStay.insert(server.begin(), server.end());
        }
    }
};

int main(int argc, char* argv[])
{
    return runIsolated<CopySafetyTest>(argc, argv);
}

#include "copy_safety_test.moc"
