// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The button "CSV連続短縮" through the real main window against the scripts on the local test
// host: the file written back, what the server stored, and every way the click can end.

#include "platform/codepage.h"
#include "shortening/rules/messages.h"
#include "tests/shortening/shortening_window.h"
#include "tests/support/kanri_list.h"
#include "tests/support/sandbox_test_case.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <map>

using namespace shortening_test;
namespace msg = shortening::msg;

namespace {

// Text as CP932 bytes, for input files and expected output. A character without a CP932 form ends
// the whole program through qFatal, so a slip in the test's own text cannot pass for a wrong
// result of the button.
std::string sjis(const QString& text)
{
    const codepage::Cp932Result converted = codepage::toCp932(text);
    if (!converted.ok())
        qFatal("no Shift-JIS form: %s", qPrintable(converted.unmappable));
    return converted.bytes;
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Replaces whatever the file held. It is opened without QIODevice::Text, so the CR LF or LF in
// `bytes` reaches the disk unchanged. The path comes back so that a call can initialise the
// variable that names the file.
QString writeFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A file that cannot be opened yields "<missing>" and not an empty string, so a comparison can
// tell it from a file that is there but empty.
std::string readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Splits at CR LF only, so a lone LF stays visible inside its line. Text that does not end in CR
// LF gets a marked last entry: "a\r\nb" gives "a" and "<no CR LF at the end>b", which fails a
// comparison. Empty text gives no lines.
std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start != text.size())
        lines.push_back("<no CR LF at the end>" + text.substr(start));
    return lines;
}

// The data list rows of the site by their target URL.
std::map<std::string, std::vector<std::string>> rowsByUrl(const ShorteningWindow& w)
{
    std::map<std::string, std::vector<std::string>> rows;
    // A later row with the same target replaces the earlier one, so the size of the map counts
    // different targets, not rows.
    for (auto& row : dataListRows(w.dataList().value_or(std::string())))
        rows[row[0]] = row;
    return rows;
}

// The quoted fourth field of a written line, which must be the site's short URL of that row.
std::string shortUrlOf(const std::string& line)
{
    // Finds the comma and opening quote of the last field. In "u","c","m","s" that is position 11
    // of 15 characters, so the result starts at 13 and is 15 - 11 - 3 = 1 character long: s. An
    // empty line has no such pair and returns before back() is reached, which needs at least one
    // character.
    const std::size_t last = line.rfind(",\"");
    if (last == std::string::npos || line.back() != '"')
        return "<no fourth field>";
    return line.substr(last + 2, line.size() - last - 3);
}

// Presses "CSV連続短縮" and notes, on every tick of a timer while the click runs, whether the
// button is enabled and what the status bar shows.
struct Observed
{
    // Also stays false if no tick came at all, so it proves something only together with a filled
    // `progress`.
    bool enabledDuringRun = false;
    QStringList progress;
};

// The click is delivered synchronously, so mouseClick returns when the button's handler has ended.
// Ticks arrive only while that handler lets events be processed. The dialogs come up inside the
// click too, so their answers must be scripted before this call.
Observed pressCsv(ShorteningWindow& w)
{
    Observed observed;
    auto* bCSV = w.find<QPushButton>("bCSV");
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        observed.enabledDuringRun |= bCSV->isEnabled();
        const QString shown = w.window().statusBar()->currentMessage();
        // Empty texts and repeats of the last noted one are skipped. A message that comes and goes
        // between two ticks is missed, so the list need not be the full sequence.
        if (!shown.isEmpty() && (observed.progress.isEmpty() || observed.progress.last() != shown))
            observed.progress << shown;
    });
    watch.start();
    QTest::mouseClick(bCSV, Qt::LeftButton);
    // Stopped directly after the click, with no events processed between. Otherwise a tick could
    // note the message left at the end of the run, and the last entry would no longer be the last
    // progress.
    watch.stop();
    return observed;
}

// Answers for a run that goes all the way: OK to the ten-line box, then the file to read, then the
// file to write. Call it before pressCsv().
void scriptRun(ShorteningWindow& w, const QString& input, const QString& output)
{
    w.prompts().answerQuestion(true);
    w.prompts().answerOpenFile(input);
    w.prompts().answerSaveFile(output);
}

} // namespace

// Each test builds its own window, scripts the dialogs, presses the button once and then compares
// the dialogs shown, the window, the files and the site's data list. A slot ending in _data
// supplies the rows for the slot of the same name, which Qt Test runs once per row.
class CsvBatchTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:

    void firstTenLinesAreSentAndTheFileIsWrittenBack();
    void utf8FileIsReadAndWrittenBackInItsEncoding_data();
    void utf8FileIsReadAndWrittenBackInItsEncoding();
    void everyWayTheClickEnds_data();
    void everyWayTheClickEnds();
};

void CsvBatchTest::firstTenLinesAreSentAndTheFileIsWrittenBack()
{
    ShorteningWindow w(env(), "csv");
    // 25 characters, five more than the server keeps.
    const QString longCategory = QStringLiteral("あいうえおかきくけこさしすせそたちつてと追加の五字");
    // The numbers in the comments count from one, the indexes into `output` further down from
    // zero. Of the first ten lines, seven have "http" in the URL and are sent: 2, 3, 4, 5, 8, 9
    // and 10.
    const std::vector<std::string> input = {
        sjis(QStringLiteral("URL,カテゴリ,備考,短縮URL")), // 1: a header counts as one of the ten
        sjis(QStringLiteral("http://example.com/1,本,紹介の文,")),
        "xhttp://example.com/refused,c,m,old", // 3: the server answers "bad url"
        "\"http://example.com/4\",\"c4\",\"say \"\"hi\"\"\",",
        sjis(QStringLiteral("http://example.com/5,") + longCategory + QStringLiteral(",m5,")),
        "plain,c,m,kept,fifth", // 6: not sent, five fields
        "", // 7
        "http://example.com/8,,,",
        "http://example.com/9",
        "http://example.com/10,c10,m10,x", // 10: the last one sent
        "http://example.com/11,c,m,keep11", // beyond the ten: as read
        "http://example.com/12,c,m,",
    };
    std::string bytes;
    for (const std::string& line : input)
        bytes += line + "\r\n";
    const QString path = writeFile(QDir(w.workFolder()).filePath(QStringLiteral("list.csv")), bytes);
    // Input and result are the same file, so the run has to replace the list it has read.
    scriptRun(w, path, path);
    // Leftovers of an earlier shortening. Without them the checks for empty fields below would
    // pass even if the click cleared nothing.
    w.find<QLineEdit>("eTinyURL")->setText(QStringLiteral("http://old/"));
    w.find<QLineEdit>("eBiko")->setText(QStringLiteral("old memo"));
    w.find<QPlainTextEdit>("memTag1")->setPlainText(QStringLiteral("<a href=\"http://old/\">old memo</a>"));
    w.find<QPlainTextEdit>("memTag2")->setPlainText(QStringLiteral("<img alt=\"old memo\">"));
    test_support::addKanriRow(w.window(), QStringLiteral("http://old/x"));

    const Observed observed = pressCsv(w);

    QCOMPARE(w.prompts().messages(), QStringList());
    QCOMPARE(w.prompts().unscripted(), 0);
    const auto& records = w.prompts().records();
    // Messages would be counted among the records as well. As there are none, these three are the
    // question, the open dialog and the save dialog, in that order.
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0].text, msg::csvTenLines.toString());
    QCOMPARE(records[0].caption, QStringLiteral("情報"));
    QVERIFY(records[0].buttons == prompts::QuestionButtons::OkCancel);
    for (const int dialog : { 1, 2 }) {
        QCOMPARE(records[dialog].file.filter, QStringLiteral("csvファイル(*.csv)"));
        QCOMPARE(records[dialog].file.defaultSuffix, QStringLiteral("csv"));
        // Input and result share one remembered folder.
        QVERIFY(records[dialog].file.kind == prompts::FileKind::ShortenCsv);
    }
    QCOMPARE(records[2].file.fileName, path);
    QVERIFY(records[2].file.confirmOverwrite);
    // A new name is accepted; the question comes before an existing file is replaced.
    QVERIFY(!records[2].file.mustExist);

    // Emptied at the start, and the button back at the end only.
    QCOMPARE(w.find<QLineEdit>("eTinyURL")->text(), QString());
    QCOMPARE(w.find<QLineEdit>("eBiko")->text(), QString());
    QCOMPARE(w.find<QPlainTextEdit>("memTag1")->toPlainText(), QString());
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(), QString());
    QCOMPARE(test_support::kanriRows(w.window()).count(), 0);
    QVERIFY(!observed.enabledDuringRun);
    QVERIFY(w.find<QPushButton>("bCSV")->isEnabled());
    // The total is seven, not ten or twelve: the header, the line "plain" and the empty line use
    // up places among the ten but are not sent.
    QCOMPARE(observed.progress.first(), msg::csvProgress(1, 7));
    QCOMPARE(observed.progress.last(), msg::csvProgress(7, 7));
    // The progress gives way to the note of the saved result.
    QCOMPARE(w.window().statusBar()->currentMessage(),
        QDir::toNativeSeparators(path) + QStringLiteral(" に保存しました."));

    const std::vector<std::string> output = crlfLines(readFile(path));
    QCOMPARE(output.size(), std::size_t(12));
    const auto rows = rowsByUrl(w);
    QCOMPARE(rows.size(), std::size_t(6));
    const QString site = QString::fromStdString(w.site().url());
    // Each sent row: its written short URL is the server's entry for its target.
    const std::map<int, std::string> sent
        = { { 1, "http://example.com/1" }, { 3, "http://example.com/4" }, { 4, "http://example.com/5" },
              { 7, "http://example.com/8" }, { 8, "http://example.com/9" }, { 9, "http://example.com/10" } };
    // The short strings are the server's choice and cannot be written down here. So each written
    // URL is checked for its form and then against the row stored for the same target.
    for (const auto& [index, url] : sent) {
        const QString shortUrl = QString::fromStdString(shortUrlOf(output[std::size_t(index)]));
        QVERIFY2(QRegularExpression(QRegularExpression::escape(site) + QStringLiteral("[a-z0-9]+$"))
                     .match(shortUrl)
                     .hasMatch(),
            qPrintable(QString::number(index) + QStringLiteral(": ") + shortUrl));
        // Checked before at(), which would throw for a missing target and not say which row
        // failed.
        QVERIFY2(rows.count(url), url.c_str());
        QCOMPARE(site + QString::fromStdString(rows.at(url)[1]), shortUrl);
    }
    const std::string url5 = output[4].substr(0, output[4].rfind(",\""));
    QCOMPARE(output[0], sjis(QStringLiteral("\"URL\",\"カテゴリ\",\"備考\",\"短縮URL\"")));
    QCOMPARE(output[1].substr(0, output[1].rfind(",\"")),
        sjis(QStringLiteral("\"http://example.com/1\",\"本\",\"紹介の文\"")));
    // A refused row loses its former short URL: "old" becomes empty. A row that was not sent, such
    // as "plain" below, keeps its own.
    QCOMPARE(output[2], std::string("\"xhttp://example.com/refused\",\"c\",\"m\",\"\""));
    QCOMPARE(output[3].substr(0, output[3].rfind(",\"")),
        std::string("\"http://example.com/4\",\"c4\",\"say \"\"hi\"\"\""));
    QCOMPARE(url5,
        sjis(QStringLiteral("\"http://example.com/5\",\"") + longCategory + QStringLiteral("\",\"m5\"")));
    // The fifth field is dropped, as a written line has exactly four. The empty line after it
    // likewise becomes four empty fields.
    QCOMPARE(output[5], std::string("\"plain\",\"c\",\"m\",\"kept\""));
    QCOMPARE(output[6], std::string("\"\",\"\",\"\",\"\""));
    QCOMPARE(output[10], std::string("\"http://example.com/11\",\"c\",\"m\",\"keep11\""));
    QCOMPARE(output[11], std::string("\"http://example.com/12\",\"c\",\"m\",\"\""));

    // The server got category and memo as UTF-8, the long category cut to twenty characters.
    QCOMPARE(QString::fromStdString(rows.at("http://example.com/1")[2]), QStringLiteral("紹介の文"));
    QCOMPARE(QString::fromStdString(rows.at("http://example.com/1")[5]), QStringLiteral("本"));
    // Only the server's copy is cut; the line written to the file above still has all 25
    // characters.
    QCOMPARE(QString::fromStdString(rows.at("http://example.com/5")[5]), longCategory.left(20));
    // The doubled quotes of the CSV field are undone before sending, and the server stores the
    // remaining ones as HTML entities.
    QCOMPARE(rows.at("http://example.com/4")[2], std::string("say &quot;hi&quot;"));
    QCOMPARE(rows.count("http://example.com/11") + rows.count("http://example.com/12"), std::size_t(0));
}

void CsvBatchTest::utf8FileIsReadAndWrittenBackInItsEncoding_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("with a byte order mark") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("without") << QByteArray();
}

void CsvBatchTest::utf8FileIsReadAndWrittenBackInItsEncoding()
{
    QFETCH(QByteArray, start);
    ShorteningWindow w(env(), "csv-utf8");
    // Japanese text takes three bytes a character in UTF-8, which is how the file without a mark
    // is recognised. With ASCII alone it would count as Shift-JIS.
    const QString memo = QStringLiteral("日本語のメモ～①");
    const std::string header = utf8(QStringLiteral("URL,カテゴリ,備考,短縮URL"));
    const std::string row
        = utf8(QStringLiteral("http://example.com/u,カテゴリ,") + memo + QStringLiteral(","));
    // The lines end in LF alone here, while the result is expected with CR LF.
    const QString path = writeFile(QDir(w.workFolder()).filePath(QStringLiteral("utf8.csv")),
        start.toStdString() + header + "\n" + row + "\n");
    // The target already has content, so a run that leaves it alone or adds to it does not match
    // the expected bytes.
    const QString out = writeFile(QDir(w.workFolder()).filePath(QStringLiteral("out.csv")), "old");
    scriptRun(w, path, out);

    pressCsv(w);

    QCOMPARE(w.prompts().messages(), QStringList());
    const auto rows = rowsByUrl(w);
    QCOMPARE(rows.size(), std::size_t(1));
    const std::vector<std::string>& stored = rows.at("http://example.com/u");
    QCOMPARE(QString::fromStdString(stored[2]), memo);
    QCOMPARE(QString::fromStdString(stored[5]), QStringLiteral("カテゴリ"));
    const std::string written = readFile(out);
    // The mark appears in the result exactly when the input had one. The short string is taken
    // from the stored row, as the server picks it.
    const std::string expected = start.toStdString()
        + utf8(QStringLiteral(
                   "\"URL\",\"カテゴリ\",\"備考\",\"短縮URL\"\r\n\"http://example.com/u\",\"カテゴリ\",\"")
            + memo + QStringLiteral("\",\"") + QString::fromStdString(w.site().url()))
        + stored[1] + "\"\r\n";
    QCOMPARE(written, expected);
}

// The rows follow the order of a run: login, ten-line box, open dialog, sending, save dialog,
// writing. Hence the last two rows expect the URL on the server although no file results. "read"
// and "write" are the short words the test puts in place of the longer file messages.
void CsvBatchTest::everyWayTheClickEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("dialogs"); // the ten-line box, the open and the save dialog reached
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("written");
    QTest::newRow("no server") << QStringLiteral("no server") << QStringList { msg::noServer.toString() } << 0
                               << false << false;
    QTest::newRow("wrong password") << QStringLiteral("wrong password")
                                    << QStringList { msg::loginError.toString() } << 0 << false << false;
    QTest::newRow("cancel at the ten-line box")
        << QStringLiteral("cancel box") << QStringList() << 1 << false << false;
    QTest::newRow("open cancelled") << QStringLiteral("cancel open") << QStringList() << 2 << false << false;
    QTest::newRow("file gone") << QStringLiteral("missing file") << QStringList { QStringLiteral("read") }
                               << 2 << false << false;
    QTest::newRow("save cancelled") << QStringLiteral("cancel save") << QStringList() << 3 << true << false;
    QTest::newRow("cannot write") << QStringLiteral("unwritable") << QStringList { QStringLiteral("write") }
                                  << 3 << true << false;
}

void CsvBatchTest::everyWayTheClickEnds()
{
    QFETCH(QString, how);
    QFETCH(QStringList, messages);
    QFETCH(int, dialogs);
    QFETCH(bool, sent);
    QFETCH(bool, written);
    const bool noServer = how == QLatin1String("no server");
    // The window gets no server at all, the site with a wrong password, or the site as it is,
    // depending on the case.
    ShorteningWindow w(env(), "csv-end", [&](const ServerEntry& site) {
        ServerEntry entry = site;
        if (how == QLatin1String("wrong password"))
            entry.authPassword = QStringLiteral("wrong");
        return noServer ? std::vector<ServerEntry>() : std::vector<ServerEntry> { entry };
    });
    const std::string content = "http://example.com/e,c,m,\r\n";
    const QString path = writeFile(QDir(w.workFolder()).filePath(QStringLiteral("in.csv")), content);
    w.prompts().answerQuestion(how != QLatin1String("cancel box"));
    if (how == QLatin1String("cancel open"))
        w.prompts().answerOpenFile(std::nullopt);
    else if (how == QLatin1String("missing file"))
        w.prompts().answerOpenFile(QDir(w.workFolder()).filePath(QStringLiteral("gone.csv")));
    else
        w.prompts().answerOpenFile(path);
    // Only these two cases get as far as the save dialog, so the others script no answer for it.
    // The unwritable path lies below in.csv, which is a file and so cannot hold folders.
    if (how == QLatin1String("cancel save"))
        w.prompts().answerSaveFile(std::nullopt);
    else if (how == QLatin1String("unwritable"))
        w.prompts().answerSaveFile(path + QStringLiteral("/below/a/file.csv"));

    pressCsv(w);

    QStringList shown = w.prompts().messages();
    // The file messages name the file and the system's reason; their start is what matters here.
    for (QString& text : shown) {
        // A text that fits neither pattern stays as it is, so an unexpected message shows up in
        // full when the lists are compared.
        if (text.startsWith(QStringLiteral("CSVファイルを読み込めませんでした."))
            && text.contains(QStringLiteral("gone.csv")))
            text = QStringLiteral("read");
        else if (text.contains(QStringLiteral("を保存できませんでした"))
            && text.contains(QStringLiteral("file.csv")))
            text = QStringLiteral("write");
    }
    QCOMPARE(shown, messages);
    // Records include the messages, which are taken off to leave the dialogs. For the missing file
    // that is three records less one message: the box and the open dialog.
    QCOMPARE(int(w.prompts().records().size() - w.prompts().messages().size()), dialogs);
    QVERIFY(w.find<QPushButton>("bCSV")->isEnabled());
    QCOMPARE(rowsByUrl(w).count("http://example.com/e"), std::size_t(sent ? 1 : 0));
    // Compares the input file with what was put there; none of these endings may change it, so
    // each row expects false.
    QCOMPARE(readFile(path) != content, written);
}

int main(int argc, char* argv[])
{
    return runIsolated<CsvBatchTest>(argc, argv);
}

#include "csv_batch_test.moc"
