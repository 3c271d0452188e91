// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The HTTP-mode upload of the data page against a host whose PHP limits are far below the list:
// the list goes in pieces and replaces the server's exactly; a list below them goes in the one
// request as before; scripts of older versions refuse it and the user is told why.

#include "datalist/rules/messages.h"
#include "tests/datalist/data_page_window.h"
#include "tests/support/sandbox_test_case.h"

#include <QAbstractButton>
#include <QFile>
#include <QTreeWidget>

#include <algorithm>

using namespace datapage_test;
namespace msg = datalist::msg;

namespace {

const std::string kLimits = "php_value upload_max_filesize 64K\nphp_value post_max_size 128K\n";

std::vector<std::string> listOf(int entries)
{
    std::vector<std::string> lines;
    for (int i = 0; i < entries; ++i)
        lines.push_back("http://example.com/page/" + std::to_string(i) + "\tp" + std::to_string(i)
            + "\tメモ\t2010/01/01 00:00:00\t0\t");
    return lines;
}

long requestsWith(DataPageWindow& w, const std::string& text)
{
    const auto lines = w.site().webAccessLog();
    return std::count_if(lines.begin(), lines.end(),
        [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string uploadedFile(const DataPageWindow& w)
{
    QFile file(w.workFolder() + QStringLiteral("/data/datalist.tmp"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(not written)");
}

} // namespace

class HttpUploadPiecesTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:
    void replacesTheListExactly_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("three times the limit: in pieces") << 3000 << true;
        QTest::newRow("below the limits: one request") << 20 << false;
    }
    void replacesTheListExactly()
    {
        QFETCH(int, entries);
        QFETCH(bool, inPieces);
        DataPageWindow w(env(), "ul-pieces");
        w.site().write(".htaccess", w.site().read(".htaccess") + kLimits);
        w.useFtp(false);
        w.writeDataList(listOf(entries));
        w.download();
        // The last row goes, so that the server's list is not the one it had.
        w.prompts().answerQuestion(true);
        w.select(entries - 1);
        QTest::mouseClick(w.find<QAbstractButton>("bDEL"), Qt::LeftButton);
        w.prompts().clear();

        w.upload();

        QCOMPARE(w.prompts().messages(), QStringList { msg::uploadDone.toString() });
        QVERIFY(!w.find<QWidget>("bUL")->isEnabled());
        const std::string stored = w.dataList();
        QVERIFY2(stored == uploadedFile(w), "the server's list is not the list sent");
        QCOMPARE(std::count(stored.begin(), stored.end(), '\n'), entries - 1);
        QCOMPARE(requestsWith(w, "mode=piece") > 0, inPieces);
        QCOMPARE(requestsWith(w, "mode=put") > 0, inPieces);
        QCOMPARE(requestsWith(w, "POST /" + w.site().name() + "/sync.php?stamp=") > 0, !inPieces);
    }

    void anUploadCutInTheMiddleLeavesTheOldList()
    {
        DataPageWindow w(env(), "ul-cut");
        // The host answers the first piece and refuses every later one, as a connection that drops.
        w.site().write(".htaccess",
            w.site().read(".htaccess") + kLimits
                + "RewriteCond %{QUERY_STRING} offset=[1-9]\nRewriteRule ^sync\\.php$ - [F]\n");
        w.useFtp(false);
        w.writeDataList(listOf(3000));
        const std::string before = w.dataList();
        w.download();
        w.prompts().answerQuestion(true);
        w.select(0);
        QTest::mouseClick(w.find<QAbstractButton>("bDEL"), Qt::LeftButton);
        w.prompts().clear();

        w.upload();

        QCOMPARE(w.prompts().messages(), QStringList {});
        QVERIFY2(w.find<QWidget>("bUL")->isEnabled(), "the copy is no longer pending");
        QVERIFY2(w.dataList() == before, "the server's list changed");
        QCOMPARE(requestsWith(w, "mode=piece"), 2L);
        QCOMPARE(requestsWith(w, "mode=put"), 0L);
    }

    void olderScriptsTellTheLimit()
    {
        DataPageWindow w(env(), "ul-older");
        w.site().write(".htaccess", w.site().read(".htaccess") + kLimits);
        // As the scripts of older versions: every other mode is taken for a replacement without a
        // file, which is refused.
        w.site().write("sync.php",
            "<?php if (isset($_GET['mode']) && $_GET['mode'] !== 'dl' && $_GET['mode'] !== 'bk') {"
            " header('HTTP/1.1 403 Forbidden'); echo '<h1>Forbidden</h1>'; exit; } ?>"
                + w.site().read("sync.php"));
        w.useFtp(false);
        w.writeDataList(listOf(3000));
        const std::string before = w.dataList();
        w.download();
        w.prompts().clear();

        w.upload();

        QCOMPARE(w.prompts().messages(), QStringList { msg::tooLargeForScripts.toString() });
        QVERIFY2(w.find<QWidget>("bUL")->isEnabled(), "the copy is no longer pending");
        QVERIFY2(w.dataList() == before, "the server's list changed");
        QCOMPARE(requestsWith(w, "mode=piece"), 0L);
    }
};

int main(int argc, char* argv[])
{
    return runIsolated<HttpUploadPiecesTest>(argc, argv);
}

#include "http_upload_pieces_test.moc"
