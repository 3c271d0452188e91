// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The list tools of the data page through the program's windows, on rows the test puts in:
// the header sort, the searches, the CSV file and the copy button.

#include "core/settings/settings_store.h"
#include "core/widgets/selection_only_delegate.h"
#include "platform/codepage.h"
#include "tests/datalist/list_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>

#include <memory>

using list_test::ListWindow;

// Drives the data page as a user would: rows are put in with download(), headers and buttons are
// clicked, and the result is read from the list, the clipboard, the status bar, the prompts or the
// saved file. Each test makes its own ListWindow, so sort direction, selection and settings are
// not carried over by the window. Dialogs are answered by m_prompts, which also records them: an
// answer has to be set before the click that opens the dialog, and the records are cleared before
// a step that counts them anew.
class ListToolsTest : public QObject
{
    Q_OBJECT

private slots:
    void countHeaderSortsAsNumbersAndTurnsRound();
    void urlColumnsShowTheirEndsAndTakeTheExtraWidth();
    void aNewDownloadKeepsTheServerOrderAndTheRememberedDirection();
    void sortKeepsTheSelectedRows();
    void searchesFindCaseSensitivelyWithoutWrapping();
    void csvFileIsWrittenAsShiftJisWithTheDefaultName();
    void csvSaveTellsEmptyListsAndWriteFailures();
    void csvCellsThatWouldRunAsFormulasAreTextUnlessTurnedOff();
    void copyPutsTheShortUrlOrTheAnchorOnTheClipboard();
};

void ListToolsTest::countHeaderSortsAsNumbersAndTurnsRound()
{
    ListWindow w;
    QHeaderView* header = w.list->header();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), -1); // the server's own order has no arrow
    w.download({ { "a", "9" }, { "b", "10" }, { "c", "1" } });
    w.clickHeader(2);
    // As text the order would be "1", "10", "9".
    QCOMPARE(w.column(2), QStringList({ "1", "9", "10" }));
    QCOMPARE(header->sortIndicatorSection(), 2);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    w.clickHeader(2);
    QCOMPARE(w.column(2), QStringList({ "10", "9", "1" }));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another column starts ascending although the last click left the list descending. The counts
    // now follow their rows in the order a, b, c.
    w.clickHeader(0);
    QCOMPARE(w.column(2), QStringList({ "9", "10", "1" }));
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(w.column(0).first(), QStringLiteral("http://s.example/a"));
}

// Short URLs share the script URL: elided on the left they differ; the URL columns take what
// the window gains and give it back, never below their first width.
void ListToolsTest::urlColumnsShowTheirEndsAndTakeTheExtraWidth()
{
    ListWindow w;
    // Column 0 has a delegate of its own; the one set for the whole list serves the columns
    // without one, so both are checked.
    auto* first = qobject_cast<SelectionOnlyDelegate*>(w.list->itemDelegateForColumn(0));
    QVERIFY(first);
    QCOMPARE(first->elideMode(), Qt::ElideLeft);
    auto* others = qobject_cast<SelectionOnlyDelegate*>(w.list->itemDelegate());
    QVERIFY(others);
    QCOMPARE(others->elideMode(), Qt::ElideRight);

    QHeaderView* header = w.list->header();
    // The widths before resizing are the measure for the checks below; column 4 stands for the
    // columns that must not grow.
    const int widths[] = { header->sectionSize(0), header->sectionSize(1), header->sectionSize(4) };
    w.window().resize(w.window().width() + 300, w.window().height());
    // The new widths may arrive only once events are handled, so the check is repeated until it
    // holds. Only the sum is compared, which leaves open how the two columns share the 300 pixels.
    QTRY_COMPARE(header->sectionSize(0) + header->sectionSize(1), widths[0] + widths[1] + 300);
    QCOMPARE(header->sectionSize(4), widths[2]);
    w.window().resize(w.window().width() - 300, w.window().height());
    QTRY_COMPARE(header->sectionSize(0), widths[0]);
    QCOMPARE(header->sectionSize(1), widths[1]);
    w.window().resize(w.window().minimumSizeHint().width(), w.window().height());
    // A fixed wait, not a repeated check: the widths from before the resize already meet the
    // limit, so a repeated check could pass before the columns had shrunk.
    QTest::qWait(50);
    QVERIFY(header->sectionSize(0) >= 200 && header->sectionSize(1) >= 200);
}

void ListToolsTest::aNewDownloadKeepsTheServerOrderAndTheRememberedDirection()
{
    ListWindow w;
    w.download({ { "b" }, { "c" }, { "a" } });
    w.clickHeader(0); // ascending
    QCOMPARE(w.column(0).first(), QStringLiteral("http://s.example/a"));
    // The same rows again, in server order: the sort is not applied to the new list, but its key
    // is kept.
    w.download({ { "b" }, { "c" }, { "a" } });
    QCOMPARE(w.column(0), QStringList({ "http://s.example/b", "http://s.example/c", "http://s.example/a" }));
    // Had the key been dropped with the old rows, this click would sort ascending and give a, b,
    // c.
    w.clickHeader(0); // the remembered ascending order turns round
    QCOMPARE(w.column(0), QStringList({ "http://s.example/c", "http://s.example/b", "http://s.example/a" }));
}

void ListToolsTest::sortKeepsTheSelectedRows()
{
    ListWindow w;
    w.download({ { "b" }, { "c" }, { "a" } });
    w.select(0); // b
    w.clickHeader(0);
    // Sorted, the rows are a, b, c, so b has moved from row 0 to row 1 and the selection has to
    // move with it. The text is compared as well, since the row number alone would not show which
    // entry is selected.
    QCOMPARE(w.current(), 1);
    QCOMPARE(
        w.list->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("http://s.example/b"));
}

void ListToolsTest::searchesFindCaseSensitivelyWithoutWrapping()
{
    ListWindow w;
    // For the term "abc", rows 1 and 3 match; row 0 differs in case, and the other rows have no
    // memo.
    w.download({ { "r0", "", "ABC" }, { "r1", "", "xabcx" }, { "r2" }, { "r3", "", "abc" }, { "r4" } });
    auto* term = w.find<QLineEdit>("eKensaku");
    // The blanks around the term must be dropped: no memo contains "abc" with blanks, so the
    // searches below would otherwise find nothing.
    term->setText(QStringLiteral("  abc "));

    w.click("bKensaku");
    QCOMPARE(w.current(), 1); // not ABC of row 0
    w.click("bNkensaku");
    QCOMPARE(w.current(), 3);
    w.click("bNkensaku"); // no match below: the selection stays
    QCOMPARE(w.current(), 3);
    w.select(4);
    w.click("bNkensaku"); // the last row: nothing to search, though rows above match
    QCOMPARE(w.current(), 4);
    w.click("bPkensaku");
    QCOMPARE(w.current(), 3);
    w.click("bPkensaku");
    QCOMPARE(w.current(), 1);
    // Only row 0 is left above, and its "ABC" does not match, so the selection stays on row 1.
    w.click("bPkensaku");
    QCOMPARE(w.current(), 1);

    // "前を検索" without a selection: the first row is selected and stays so.
    w.list->clearSelection();
    w.click("bPkensaku");
    QCOMPARE(w.current(), 0);
    // The link mark is searched too.
    w.rows->setText(4, 6, QStringLiteral("リンク切れ"));
    term->setText(QStringLiteral("リンク切れ"));
    w.click("bKensaku");
    QCOMPARE(w.current(), 4);
    // An empty term moves nothing; the row found before stays selected.
    term->clear();
    w.click("bKensaku");
    QCOMPARE(w.current(), 4);

    // Enter in the box: from the top without a selection, then on from the row found, and the
    // box keeps the focus for the next Enter.
    term->setText(QStringLiteral("abc"));
    term->setFocus();
    w.list->clearSelection();
    QTest::keyClick(term, Qt::Key_Return);
    QCOMPARE(w.current(), 1);
    // The Enter key of the number pad has a key code of its own and has to search like Return.
    QTest::keyClick(term, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w.current(), 3);
    QCOMPARE(term->window()->focusWidget(), term);
    // Searches without a match, and the one with an empty term, ended without a message.
    QVERIFY(w.m_prompts.records().isEmpty());
}

void ListToolsTest::csvFileIsWrittenAsShiftJisWithTheDefaultName()
{
    ListWindow w;
    w.download({ { "b", "10", QStringLiteral("言う\"はい\"") }, { "a", "0" } });
    // The rows came as b, a. Sorting them first shows that the file follows the order on screen,
    // with a on its first data line.
    w.clickHeader(0);
    const QString path = QDir(w.m_program.workFolder()).filePath(QStringLiteral("一覧.csv"));
    // The old file is there to be replaced. If the new contents were only written over its
    // beginning, the rest of a longer file would remain at the end and the byte comparison would
    // fail.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents that are longer than the new file will be, by far, by far, by far, by far");
    old.close();
    w.m_prompts.answerSaveFile(path);
    w.click("bSave");

    QCOMPARE(w.m_prompts.records().size(), 1);
    const prompts::FileDialog& dialog = w.m_prompts.records().first().file;
    // The colon in the suggested name is the full-width one, as in the test of defaultCsvName.
    QCOMPARE(dialog.fileName, QStringLiteral("my：blog_短縮データ一覧.csv"));
    QCOMPARE(dialog.filter, QStringLiteral("csvファイル(*.csv)"));
    QVERIFY(dialog.kind == prompts::FileKind::DataCsv);
    QCOMPARE(w.window().statusBar()->currentMessage(),
        QDir::toNativeSeparators(path) + QStringLiteral(" に保存しました."));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString expected = QStringLiteral(
        "\"短縮URL\",\"転送先URL\",\"アクセス数\",\"カテゴリ\",\"備考\",\"タイムスタンプ\"\r\n"
        "\"http://s.example/a\",\"http://t.example/a\",\"0\",\"本\",\"\",\"2026/03/07 10:00:00\"\r\n"
        "\"http://s.example/b\",\"http://t.example/b\",\"10\",\"本\",\"言う\"\"はい\"\"\",\"2026/03/07 "
        "10:00:00\"\r\n");
    QCOMPARE(bytes.toStdString(), codepage::toCp932(expected).bytes);
    // Decoding the bytes strictly has to give the same text back, so no character was lost or
    // replaced on the way.
    QCOMPARE(codepage::fromCp932Strict(bytes.toStdString()).value_or(QString()), expected);
}

void ListToolsTest::csvCellsThatWouldRunAsFormulasAreTextUnlessTurnedOff()
{
    ListWindow w;
    // A memo as a captured page may give it.
    w.download({ { "a", "1", QStringLiteral("=HYPERLINK(\"http://evil.example/\",\"開く\")") } });
    const QString path = QDir(w.m_program.workFolder()).filePath(QStringLiteral("一覧.csv"));
    // Saves through the button and reads the file back as text. The answer is set on each call
    // because each save asks for the file name; a file that cannot be opened gives an empty
    // string, which fails the checks below.
    const auto saved = [&] {
        w.m_prompts.answerSaveFile(path);
        w.click("bSave");
        QFile file(path);
        return file.open(QIODevice::ReadOnly)
            ? codepage::fromCp932Strict(file.readAll().toStdString()).value_or(QString())
            : QString();
    };
    // The data line with %1 in place of the memo. The checks compare the end of the file, so the
    // header need not be repeated.
    const QString row = QStringLiteral("\"http://s.example/a\",\"http://t.example/a\",\"1\",\"本\",\"%1\","
                                       "\"2026/03/07 10:00:00\"\r\n");
    // On by default.
    QVERIFY2(
        saved().endsWith(row.arg(QStringLiteral("'=HYPERLINK(\"\"http://evil.example/\"\",\"\"開く\"\")"))),
        qPrintable(saved()));
    // The setting is changed in the store while the window stays open, and the next save has to
    // follow it.
    QVERIFY(w.m_program.settingsStore()->writeCsvFormulaGuard(false).ok());
    QVERIFY2(
        saved().endsWith(row.arg(QStringLiteral("=HYPERLINK(\"\"http://evil.example/\"\",\"\"開く\"\")"))),
        qPrintable(saved()));
    // Neither the guarded nor the plain save tells the user anything about the formula.
    QVERIFY(w.m_prompts.messages().isEmpty());
}

void ListToolsTest::csvSaveTellsEmptyListsAndWriteFailures()
{
    ListWindow w;
    w.click("bSave");
    QCOMPARE(w.m_prompts.messages(), QStringList({ "取得されていません." }));
    // The message is the single record, so the file dialog was not opened for an empty list.
    QCOMPARE(w.m_prompts.records().size(), 1); // no dialog

    w.m_prompts.clear();
    w.download({ { "a" } });
    // A cancelled dialog ends the save without a message.
    w.m_prompts.answerSaveFile(std::nullopt); // cancelled
    w.click("bSave");
    QVERIFY(w.m_prompts.messages().isEmpty());

    // A folder where a file cannot be made: a file stands in the way of the folder.
    QFile blocker(QDir(w.m_program.workFolder()).filePath(QStringLiteral("blocker")));
    // Opening for writing creates the file. A path below "blocker" then needs a folder of that
    // name, which cannot exist beside it, so the save fails without depending on access rights.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w.m_prompts.answerSaveFile(QDir(w.m_program.workFolder()).filePath(QStringLiteral("blocker/list.csv")));
    w.click("bSave");
    QCOMPARE(w.m_prompts.messages(),
        QStringList({ "セーブ失敗..書き込み禁止領域への保存もしくは既に他のアプリにより開かれています" }));

    // A memo Shift-JIS cannot write is told before anything is written.
    w.m_prompts.clear();
    w.download({ { "a", "", QStringLiteral("😀") } });
    const QString path = QDir(w.m_program.workFolder()).filePath(QStringLiteral("emoji.csv"));
    w.m_prompts.answerSaveFile(path);
    w.click("bSave");
    QCOMPARE(w.m_prompts.messages().size(), 1);
    QVERIFY(w.m_prompts.messages().first().contains(QStringLiteral("😀")));
    QVERIFY(!QFile::exists(path));
}

void ListToolsTest::copyPutsTheShortUrlOrTheAnchorOnTheClipboard()
{
    ListWindow w;
    w.download({ { "a", "", QStringLiteral("本の<b>紹介</b>") }, { "b" } });
    QClipboard* clipboard = QGuiApplication::clipboard();

    // A known text on the clipboard shows that a copy without a selection leaves it alone.
    clipboard->setText(QStringLiteral("before"));
    w.click("SpeedButton6");
    QCOMPARE(w.m_prompts.messages(), QStringList({ "選択されていません." }));
    QCOMPARE(clipboard->text(), QStringLiteral("before"));

    // Both rows are selected, the lower one first. The copy takes a, the upper row, so display
    // order decides and not the order of selecting.
    w.list->selectionModel()->select(
        w.rows->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.list->selectionModel()->select(w.rows->index(0, 0),
        QItemSelectionModel::Select
            | QItemSelectionModel::Rows); // the current row is the first in display order
    w.find<QRadioButton>("rdoCmode1")->setChecked(true);
    w.click("SpeedButton6");
    QCOMPARE(clipboard->text(), QStringLiteral("http://s.example/a"));

    w.find<QRadioButton>("rdoCmode2")->setChecked(true);
    w.click("SpeedButton6");
    // The memo becomes the link text just as it is, with its own tags still working as HTML.
    QCOMPARE(clipboard->text(), QStringLiteral("<a href=\"http://s.example/a\">本の<b>紹介</b></a>"));
    w.find<QCheckBox>("chkTargetBlank2")->setChecked(true);
    w.select(1); // an empty memo: an anchor without link text
    w.click("SpeedButton6");
    QCOMPARE(clipboard->text(), QStringLiteral("<a href=\"http://s.example/b\" target=\"_blank\"></a>"));

    // The copy follows the disclosure chosen on the shortening page.
    w.find<QComboBox>("cboTagRel")->setCurrentIndex(2);
    w.find<QComboBox>("cboTagLabel")->setCurrentIndex(1);
    w.select(0);
    w.click("SpeedButton6");
    QCOMPARE(clipboard->text(),
        QStringLiteral(
            "[PR] <a href=\"http://s.example/a\" target=\"_blank\" rel=\"sponsored\">本の<b>紹介</b></a>"));
    // In this mode the URL is copied bare: label, rel and target stay set but apply to the anchor
    // only.
    w.find<QRadioButton>("rdoCmode1")->setChecked(true);
    w.click("SpeedButton6");
    QCOMPARE(clipboard->text(), QStringLiteral("http://s.example/a"));
}

int main(int argc, char* argv[])
{
    return test_support::runIsolated<ListToolsTest>(argc, argv);
}

#include "list_tools_test.moc"
