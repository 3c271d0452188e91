// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The page "短縮データ管理" through the real main window against the scripts and the FTP server of
// the local test host, in both transfer modes: what the user sees, and what the server holds.

#include "datalist/rules/messages.h"
#include "shortening/rules/messages.h"
#include "tests/datalist/data_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace datalist_test;
namespace msg = datalist::msg;
namespace smsg = shortening::msg;

namespace {

const QString kDone = msg::downloadDone.toString();

QStringList row(std::initializer_list<QString> texts)
{
    return QStringList(texts);
}

QString S(const std::string& text)
{
    return QString::fromStdString(text);
}

// The controls whose enabled state the page sets, by name.
bool enabled(DataWindow& w, const char* name)
{
    return w.find<QWidget>(name)->isEnabled();
}

void expectIdle(DataWindow& w, bool uploadPending)
{
    for (const char* name : { "cboSelectSV", "bDL", "bEdit", "bDEL", "bKaiseki", "bSave", "bUE", "bSITA",
             "bLinkCheck", "bLOGDEL" })
        QVERIFY2(enabled(w, name), name);
    QCOMPARE(enabled(w, "bUL"), uploadPending);
}

// Runs inside the modal editor opened by "編集", then closes it when still open.
void withEditor(DataWindow& w, const std::function<void(TfrmSub2&)>& inside)
{
    TfrmSub2& editor = w.editor();
    QTimer::singleShot(0, &editor, [&] {
        if (editor.isVisible())
            inside(editor);
        if (editor.isVisible())
            editor.reject();
    });
    QTest::mouseClick(w.find<QAbstractButton>("bEdit"), Qt::LeftButton);
}

template<typename T> T* in(const QWidget& dialog, const char* name)
{
    return control<T>(dialog, name);
}

void clickOk(TfrmSub2& editor)
{
    QTest::mouseClick(in<QAbstractButton>(editor, "SpeedButton4"), Qt::LeftButton);
}

// Data-list lines as the server holds them.
std::vector<std::string> serverLines(const DataWindow& w)
{
    return script_test::splitLines(w.dataList());
}

} // namespace

class DataPageTest : public QObject
{
    Q_OBJECT

private:
    std::optional<SandboxEnv> m_env;

    void modes()
    {
        QTest::addColumn<bool>("ftp");
        QTest::newRow("FTP") << true;
        QTest::newRow("HTTP") << false;
    }

private slots:
    void initTestCase()
    {
        m_env = loadSandboxEnv();
        QVERIFY2(m_env, "the local test host is not running (LINTRAVO_SANDBOX)");
    }

    // ---------------------------------------------------------------- download and counts

    void downloadShowsTheRowsWithTheirCounts_data() { modes(); }
    void downloadShowsTheRowsWithTheirCounts()
    {
        QFETCH(bool, ftp);
        DataWindow w(*m_env, "dl-rows");
        w.useFtp(ftp);
        const QString U = S(w.site().url());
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
        w.writeLog("visited", 0);
        w.writeLog("never", 0);
        w.writeLog("three", 3);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(w.visit("visited"), 302L);

        w.download();

        QCOMPARE(w.prompts().messages(), QStringList { kDone });
        const std::vector<QStringList> expected = {
            row({ U + "visited", "http://example.com/a?x=1&y=2", "2", "本", "メモ &amp; 日本語",
                "2010/05/09 07:03:00", "" }),
            row({ U + "never", "http://example.com/never", "0", " 音楽 ", " 空白付き ", "2011/01/02 03:04:05",
                "" }),
            row({ U + "nolog", "http://example.com/short", "0", "", "", "", "" }),
            row({ U + "three", "http://example.com/three", "3", "", "", "2010/05/09 07:03:00", "" }),
        };
        QCOMPARE(w.rows(), expected);
        expectIdle(w, true);
        QVERIFY(QFile::exists(QDir(w.workFolder()).filePath(QStringLiteral("dl.txt"))));
        QVERIFY(w.find<QWidget>("lblCountProgress")->isHidden());
        QVERIFY(w.site().phpProblems().empty());
    }

    void countsWithoutTheCountsRequestOfNewerScripts()
    {
        // Scripts installed before the counts request existed answer it with 404: one log request
        // per row gives the same counts.
        DataWindow w(*m_env, "dl-oldlogget");
        w.site().write("logget.php",
            "<?php\nrequire __DIR__ . '/config.php';\nlt_require_login('');\n$short = lt_get('string');\n"
            "if (!lt_is_short_string($short)) {\n    lt_not_found();\n}\n"
            "lt_download(lt_log_path($short, false), 'log.php');\n");
        std::vector<std::string> lines;
        for (int i = 0; i < 12; ++i) {
            lines.push_back(line("http://example.com/" + std::to_string(i), "s" + std::to_string(i)));
            if (i % 3 != 0)
                w.writeLog("s" + std::to_string(i), i);
        }
        w.writeDataList(lines);
        w.page().setCountSettings({ 4, 5 });

        w.download();

        QCOMPARE(w.prompts().messages(), QStringList { kDone });
        const std::vector<QStringList> rows = w.rows();
        QCOMPARE(rows.size(), std::size_t(12));
        for (int i = 0; i < 12; ++i)
            QCOMPARE(rows[static_cast<std::size_t>(i)][2], QString::number(i % 3 != 0 ? i : 0));
    }

    void aWrongPasswordLeavesTheCountsEmpty()
    {
        DataWindow w(*m_env, "dl-wrongpw", [](ServerEntry server) {
            server.authPassword = QStringLiteral("wrong");
            return std::vector { server };
        });
        w.writeDataList({ line("http://example.com/", "abc") });
        w.writeLog("abc", 3);

        w.download();

        QCOMPARE(w.prompts().messages(), QStringList { kDone });
        QCOMPARE(w.rows().size(), std::size_t(1));
        QCOMPARE(w.rows()[0][2], QString());
        expectIdle(w, true);
    }

    void failuresOfTheDownload_data()
    {
        QTest::addColumn<bool>("ftp");
        QTest::addColumn<std::function<void(ServerEntry&)>>("change");
        QTest::addColumn<bool>("dataFile");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<bool>("serverPage");
        auto keep = [](ServerEntry&) {
        };
        QTest::newRow("script not running") << true << std::function<void(ServerEntry&)>([](ServerEntry& s) {
            s.scriptUrl += QStringLiteral("missing/");
        }) << true << smsg::scriptNotRunning.toString()
                                            << false;
        QTest::newRow("empty FTP password")
            << true
            << std::function<void(ServerEntry&)>([](ServerEntry& s) { s.ftpPassword = QStringLiteral("  "); })
            << true << msg::ftpInfoMissing.toString() << true;
        QTest::newRow("FTP login refused") << true << std::function<void(ServerEntry&)>([](ServerEntry& s) {
            s.ftpPassword = QStringLiteral("wrong");
        }) << true << smsg::ftpConnectFailed.toString()
                                           << true;
        QTest::newRow("FTP folder missing") << true << std::function<void(ServerEntry&)>([](ServerEntry& s) {
            s.ftpPath = QStringLiteral(" /public_html/nothere/ ");
        }) << true << smsg::ftpEnterFolderFailed(QStringLiteral("/public_html/nothere/"))
                                            << true;
        QTest::newRow("FTP no data file") << true << std::function<void(ServerEntry&)>(keep) << false
                                          << msg::downloadFailed.toString() << false;
        QTest::newRow("HTTP wrong password")
            << false << std::function<void(ServerEntry&)>([](ServerEntry& s) {
                   s.authPassword = QStringLiteral("wrong");
               })
            << true << smsg::loginError.toString() << false;
        QTest::newRow("HTTP no data file") << false << std::function<void(ServerEntry&)>(keep) << false
                                           << smsg::loginError.toString() << false;
    }

    void failuresOfTheDownload()
    {
        QFETCH(bool, ftp);
        QFETCH(std::function<void(ServerEntry&)>, change);
        QFETCH(bool, dataFile);
        QFETCH(QString, message);
        QFETCH(bool, serverPage);
        DataWindow w(*m_env, "dl-fail", [&](ServerEntry server) {
            change(server);
            return std::vector { ServerEntry { QStringLiteral("前"), {}, {}, {}, {}, {}, {} }, server };
        });
        w.find<QComboBox>("cboSelectSV")->setCurrentIndex(1);
        w.useFtp(ftp);
        if (dataFile)
            w.writeDataList({ line("http://example.com/", "abc") });

        w.download();

        QCOMPARE(w.prompts().messages(), message.isEmpty() ? QStringList() : QStringList { message });
        QCOMPARE(w.rows().size(), std::size_t(0));
        expectIdle(w, false);
        QCOMPARE(w.find<QTabWidget>("PageControl1")->currentIndex(), serverPage ? 1 : 0);
        if (serverPage) {
            const auto* servers = w.find<QTreeWidget>("LvItiran");
            QCOMPARE(servers->selectedItems().size(), 1);
            QCOMPARE(servers->indexOfTopLevelItem(servers->selectedItems().front()), 1);
        }
    }

    void anEmptyHttpAnswerEndsWithoutAMessage()
    {
        DataWindow w(*m_env, "dl-empty");
        w.useFtp(false);
        w.site().write("datalist.php", "");
        w.download();
        QCOMPARE(w.prompts().messages(), QStringList());
        expectIdle(w, false);
    }

    void withoutServersNothingIsTried()
    {
        DataWindow w(*m_env, "dl-none", [](const ServerEntry&) { return std::vector<ServerEntry> {}; });
        w.download();
        QCOMPARE(w.prompts().messages(), QStringList { smsg::noServer.toString() });
    }
};

int main(int argc, char* argv[])
{
    return runIsolated<DataPageTest>(argc, argv);
}

#include "data_page_test.moc"
