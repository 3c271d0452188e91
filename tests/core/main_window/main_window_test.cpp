// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The main window as a user meets it: real widgets (offscreen), a fresh working folder and
// settings store per test, and the prompts recorded.

#include "core/files/server_list.h"
#include "core/main_window/server_rows.h"
#include "core/main_window/tfrm_main.h"
#include "platform/codepage.h"
#include "platform/http.h"
#include "platform/recording_prompts.h"
#include "platform/secret.h"
#include "tests/platform/http_test_peer.h"
#include "tests/support/file_permissions_obeyed.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/program_windows.h"
#include "tests/support/password_boxes.h"
#include "tests/support/kanri_list.h"
#include "tests/support/window_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Drives the program from start to end and checks what a user would find afterwards in the
// widgets, the recorded prompts, the files and the settings. A test usually prepares files or
// settings, calls open() to build the windows, which loads them, and then works the controls by
// their object names. Destroying the OpenWindows holder is the program's exit and the moment for
// saving, so many tests put the first run in a block of its own and look at the files after its
// closing brace. A second open() on the same folder then shows what survived. The work folder,
// settings and prompts are shared by all runs within one test and renewed between tests.
const QString kUnselected = QStringLiteral("未選択");

// The sixteen login boxes of the navigator, ID and password of each service in store order.
const char* const kLoginBoxes[] = { "eITid", "eITpass", "eICid", "eICpass", "eAMid", "eAMpass", "eA8id",
    "eA8pass", "eYAid", "eYApass", "eM8id", "eM8pass", "eATid", "eATpass", "eMZid", "eMZpass" };

using test_support::control;

// The program's windows as one start of the program made them, held like a pointer to the main
// window the tests look at; the end of the holder is the program's end.
class OpenWindows final
{
public:
    // Takes over the windows. The holder can be moved but not copied, so each start has exactly
    // one end.
    explicit OpenWindows(std::unique_ptr<ApplicationWindows> windows)
        : m_windows(std::move(windows))
    { }
    // The references and pointers handed out here belong to the windows and are invalid once the
    // holder is reset or destroyed.
    TfrmMain& operator*() const { return m_windows->frmMain(); }
    TfrmMain* operator->() const { return &m_windows->frmMain(); }
    TfrmMain* get() const { return &m_windows->frmMain(); }
    // Ends the program before the holder goes out of scope. The holder is empty afterwards and
    // must not be dereferenced.
    void reset() { m_windows.reset(); }

private:
    std::unique_ptr<ApplicationWindows> m_windows;
};

// A file that cannot be opened gives a marker text rather than empty bytes, so a comparison with
// QByteArray() passes only for a file that is there and empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}

// Creates the folder first, because tests write files before the first open() has made any. The
// file is closed on return, so its bytes are in place for the program that starts next.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// For text that CP932 can hold; only the bytes of the conversion are used.
QByteArray cp932(const QString& text)
{
    return QByteArray::fromStdString(codepage::toCp932(text).bytes);
}

// What a tab caption or a control's caption reads.
QString captionOf(const QWidget& window, const char* name)
{
    // Each cast below gives null for the wrong kind of widget, so the first that fits decides. A
    // tab page fits none of them and gets its caption from the tab widget around it.
    QWidget* widget = control<QWidget>(window, name);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    // A page: its tab's caption (a page sits in the tab widget's stack).
    if (widget->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget()))
            return tabs->tabText(tabs->indexOf(widget));
    }
    // Equal to no expected caption. An empty text would not do, as some buttons are expected to
    // have one.
    return QStringLiteral("<no caption>");
}

// Asks the model for the captions, so it serves both the list that is a QTreeWidget and the one
// that is a plain QTreeView.
QStringList headerTexts(const QTreeView& list)
{
    QStringList texts;
    const QAbstractItemModel& model = *list.model();
    for (int i = 0; i < model.columnCount(); ++i)
        texts << model.headerData(i, Qt::Horizontal).toString();
    return texts;
}

// The members are filled by position in the order of the list's columns. Apart from the paths,
// every value carries its server's letter, so rows or fields that got mixed up show in a
// comparison.
std::vector<ServerEntry> threeServers()
{
    return {
        { QStringLiteral("鯖A"), QStringLiteral("http://a.example/s/"), QStringLiteral("pa"),
            QStringLiteral("ftp.a"), QStringLiteral("ua"), QStringLiteral("fa"),
            QStringLiteral("/public_html/s/") },
        { QStringLiteral("鯖B"), QStringLiteral("http://b.example/s/"), QStringLiteral("pb"),
            QStringLiteral("ftp.b"), QStringLiteral("ub"), QStringLiteral("fb"), QStringLiteral("/s/") },
        { QStringLiteral("鯖C"), QStringLiteral("http://c.example/s/"), QStringLiteral("pc"),
            QStringLiteral("ftp.c"), QStringLiteral("uc"), QStringLiteral("fc"), QStringLiteral("/s/") },
    };
}

} // namespace

// QTest runs the private slots in the order they are declared and skips the four special names
// such as init. A function ending in _data is not a test but supplies the rows for its namesake.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, and again for every data row, so no row sees what an earlier
    // one left. cleanup() follows each of them in the same way.
    void init();
    void cleanup();

    void startState();
    void dspFormResetsEveryControl();
    void dspNotStytokuResetsOnlyTheDataPage();
    void namesAndCaptions_data();
    void namesAndCaptions();
    void listsAndPages();
    void timersAndRunState();

    void categoriesWithoutAFile();
    void categoriesFromAnEmptyFileAreSeeded();
    void categoriesFromAFile();
    void categoryAddedTwice();
    void categoryAddCancelledOrEmpty();
    void categoryDeleteOfTheProtectedEntry();
    void categoryDelete();

    void serverListRoundTrip();
    void rowIsDrawnSelectedExactlyWhenSelected_data();
    void rowIsDrawnSelectedExactlyWhenSelected();
    void restoreFromBackupAfterDeletingAllServers();
    void restoreWithoutBackupDoesNothing();
    void selectorFollowsThePositionThroughARebuild();
    void withoutAServerTheShorteningPageLeadsToRegistration();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void userChangeOfServerResetsTheDataPage();

    void settingsRoundTrip();
    void placement_data();
    void placement();
    void svindex_data();
    void svindex();
    void ftpModeStaysTickedWhateverTheStoreSays();

    void damagedServerListLoadsWhatItCan();
    void damagedCategoryListLoadsWhatItCan();
    void damagedSettingsLoadWhatTheyCan();
    void damagedListIsNotWrittenOverAtExitUntilChanged();
    void unreadableListIsNotReplacedByAnEmptyOne();
    void lostKeyKeepsTheStoredPasswordsAndTellsOnce();

    void quitButtonClosesTheWindow();
    void closeDuringARequestEndsIt();
    void bringToFrontRestoresAMinimisedWindow();

private:
    // Each call is one start of the program on the same work folder and settings.
    OpenWindows open();
    QString work(const QString& relative) const { return m_program->workPath(relative); }
    // For use before open(), so that the program finds the list at its start.
    void saveServers(const std::vector<ServerEntry>& servers);
    // A failed check returns from this helper only. The test counts as failed, but the calling
    // function goes on.
    void verifyStartState(const TfrmMain& window);

    // The settings are the user's store: the window's defaults come from an empty one.
    std::unique_ptr<test_support::ProgramWindows> m_program;
    // Points into m_program, so it is valid only between init() and cleanup().
    prompts::RecordingPrompts* m_prompts = nullptr;
};

void MainWindowTest::init()
{
    // The tests below open the store under the same two names to prepare or inspect it. It has to
    // be empty before the program is set up, or values of an earlier test would take the place of
    // the defaults.
    QSettings store(QStringLiteral("vomra"), QStringLiteral("ltrvo"));
    store.clear();
    store.sync();
    // A new object for each test brings a new work folder and an empty record of prompts.
    m_program = std::make_unique<test_support::ProgramWindows>(test_support::ProgramWindows::Store::User);
    m_prompts = &m_program->prompts();
}

void MainWindowTest::cleanup()
{
    // Dropped first, because the object it points to goes with m_program.
    m_prompts = nullptr;
    m_program.reset();
}

OpenWindows MainWindowTest::open()
{
    return OpenWindows(m_program->build());
}

void MainWindowTest::saveServers(const std::vector<ServerEntry>& servers)
{
    // The program makes this folder when it starts, but here the list is saved before any start.
    QDir().mkpath(work(QStringLiteral("data")));
    const files::SaveResult saved = files::saveServerList(m_program->workFolder(), servers);
    // Returns from this helper only when it fails, with the save's own message as the reason.
    QVERIFY2(saved.ok(), qPrintable(saved.error));
}

// Serves two tests: what a fresh start shows, and what Dsp_Form() has to bring back.
void MainWindowTest::verifyStartState(const TfrmMain& w)
{
    QCOMPARE(control<QComboBox>(w, "cboSelectSV")->count(), 0);
    QCOMPARE(control<QTreeWidget>(w, "LvItiran")->topLevelItemCount(), 0);
    QCOMPARE(test_support::kanriRows(w).count(), 0);
    for (const char* name : { "eOrgURL", "eTinyString", "eBiko", "eTinyURL", "eKensaku" })
        QVERIFY2(control<QLineEdit>(w, name)->text().isEmpty(), name);
    // The names are passed on as messages in the loops, since a bare failure would not say which
    // control was wrong.
    QVERIFY(!control<QCheckBox>(w, "chkTargetBlank")->isChecked());
    QVERIFY(!control<QCheckBox>(w, "chkTargetBlank2")->isChecked());
    QVERIFY(control<QRadioButton>(w, "rdoCmode1")->isChecked());
    QVERIFY(!control<QRadioButton>(w, "rdoCmode2")->isChecked());

    // Fetching is the one action that needs no data on the page, so it alone starts enabled.
    QVERIFY(control<QAbstractButton>(w, "bDL")->isEnabled());
    // Nothing to edit, delete or move in the empty list.
    for (const char* name : { "bEdit", "bDEL", "bUE", "bSITA" })
        QVERIFY2(!control<QAbstractButton>(w, name)->isEnabled(), name);
    QVERIFY(!control<QAbstractButton>(w, "bUL")->isEnabled());
    QVERIFY(!control<QAbstractButton>(w, "bTeisi")->isEnabled());

    QCOMPARE(control<QLineEdit>(w, "eURL")->text(), QStringLiteral("http://"));
    for (const char* name : kLoginBoxes)
        QVERIFY2(control<QLineEdit>(w, name)->text().isEmpty(), name);

    for (const char* name : { "memTag1", "memTag2" }) {
        const auto* tag = control<QPlainTextEdit>(w, name);
        QVERIFY2(tag->toPlainText().isEmpty(), name);
        // The text breaks at the widget's edge and anywhere within a word, so a long address
        // without blanks does not run out of view.
        QCOMPARE(tag->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(tag->wordWrapMode(), QTextOption::WrapAnywhere);
    }

    // Ticked and disabled together: the mode is shown but cannot be changed, and the tooltip tells
    // the user why.
    QVERIFY(control<QCheckBox>(w, "chkUseFTP")->isChecked());
    QVERIFY(!control<QCheckBox>(w, "chkUseFTP")->isEnabled());
    QCOMPARE(control<QCheckBox>(w, "chkUseFTP")->toolTip(),
        QStringLiteral(
            "「取得」「更新」はいつもFTPモードで行います.\n"
            "サーバー上のデータファイルをFTPで直接読み書きする確実な方法なので, 切り替えはできません."));

    for (const char* name : { "PageControl1", "PageControl2", "PageControl3", "PageControl4" })
        QVERIFY2(control<QTabWidget>(w, name)->currentIndex() == 0, name);

    // isHidden() asks whether the label itself was hidden. isVisible() would be false for every
    // control here, since the window has not been shown.
    for (const char* name : { "lblChkUrlCaption", "lblChkUrl", "lblNoLinkCntCaption", "lblNoLinkCnt" })
        QVERIFY2(control<QLabel>(w, name)->isHidden(), name);
}

void MainWindowTest::startState()
{
    const auto w = open();
    verifyStartState(*w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Lintravo Pro"));
    // With an empty settings store the window takes its designed size.
    QCOMPARE(w->size(), QSize(800, 700));
    // The designed single category, and nothing said to the user.
    QCOMPARE(control<QComboBox>(*w, "cboCate")->currentText(), kUnselected);
    QCOMPARE(m_prompts->records().size(), 0);
}

// Every control that verifyStartState() looks at is first moved away from its start state, as far
// as possible. A control added to the reset should be changed here too, or the test cannot notice
// when its reset is lost.
void MainWindowTest::dspFormResetsEveryControl()
{
    const auto w = open();
    test_support::addKanriRow(*w, QStringLiteral("http://x/abc"));
    // The list widget takes ownership of the new row.
    control<QTreeWidget>(*w, "LvItiran")->addTopLevelItem(server_rows::makeRow(threeServers()[0]));
    control<QComboBox>(*w, "cboSelectSV")->addItem(QStringLiteral("鯖A"));
    for (const char* name : { "eOrgURL", "eTinyString", "eBiko", "eTinyURL", "eKensaku", "eURL" })
        control<QLineEdit>(*w, name)->setText(QStringLiteral("x"));
    for (const char* name : kLoginBoxes)
        control<QLineEdit>(*w, name)->setText(QStringLiteral("secret"));
    control<QCheckBox>(*w, "chkTargetBlank")->setChecked(true);
    control<QCheckBox>(*w, "chkTargetBlank2")->setChecked(true);
    control<QRadioButton>(*w, "rdoCmode2")->setChecked(true);
    // The opposite of the start state, like the other buttons here: this one begins enabled, so it
    // is switched off.
    control<QAbstractButton>(*w, "bDL")->setEnabled(false);
    control<QAbstractButton>(*w, "bEdit")->setEnabled(false);
    control<QAbstractButton>(*w, "bUL")->setEnabled(true);
    control<QAbstractButton>(*w, "bTeisi")->setEnabled(true);
    control<QPlainTextEdit>(*w, "memTag1")->setPlainText(QStringLiteral("<a href=\"x\">x</a>"));
    control<QPlainTextEdit>(*w, "memTag2")->setPlainText(QStringLiteral("<img>"));
    // Both the enabled state and the tick are changed, as the reset has to put back each of them.
    control<QCheckBox>(*w, "chkUseFTP")->setEnabled(true);
    control<QCheckBox>(*w, "chkUseFTP")->setChecked(false);
    control<QTabWidget>(*w, "PageControl1")->setCurrentIndex(2);
    control<QTabWidget>(*w, "PageControl2")->setCurrentIndex(1);
    control<QTabWidget>(*w, "PageControl3")->setCurrentIndex(2);
    // Index 6 and not 4 or 5, whose tabs are not shown.
    control<QTabWidget>(*w, "PageControl4")->setCurrentIndex(6);
    // show() clears the label's own hidden mark even though the window is not on screen, and that
    // mark is what the check reads.
    for (const char* name : { "lblChkUrlCaption", "lblChkUrl", "lblNoLinkCntCaption", "lblNoLinkCnt" })
        control<QLabel>(*w, name)->show();

    w->Dsp_Form();
    verifyStartState(*w);
}

void MainWindowTest::dspNotStytokuResetsOnlyTheDataPage()
{
    const auto w = open();
    test_support::addKanriRow(*w, QStringLiteral("http://x/abc"));
    control<QAbstractButton>(*w, "bDL")->setEnabled(false);
    // bSave is enabled along with the three buttons that must go off, to prove that the smaller
    // reset leaves it alone.
    for (const char* name : { "bEdit", "bDEL", "bUL", "bSave" })
        control<QAbstractButton>(*w, name)->setEnabled(true);
    control<QLineEdit>(*w, "eOrgURL")->setText(QStringLiteral("http://long.example/"));
    control<QLineEdit>(*w, "eKensaku")->setText(QStringLiteral("abc"));

    // The reset for a change of server: it empties the list and puts its buttons back, but the
    // typed address and the search text must outlive it.
    w->Dsp_NotStytoku();

    QCOMPARE(test_support::kanriRows(*w).count(), 0);
    QVERIFY(control<QAbstractButton>(*w, "bDL")->isEnabled());
    QVERIFY(!control<QAbstractButton>(*w, "bEdit")->isEnabled());
    QVERIFY(!control<QAbstractButton>(*w, "bDEL")->isEnabled());
    QVERIFY(!control<QAbstractButton>(*w, "bUL")->isEnabled());
    // Everything else keeps its state.
    QVERIFY(control<QAbstractButton>(*w, "bSave")->isEnabled());
    QCOMPARE(control<QLineEdit>(*w, "eOrgURL")->text(), QStringLiteral("http://long.example/"));
    QCOMPARE(control<QLineEdit>(*w, "eKensaku")->text(), QStringLiteral("abc"));
}

void MainWindowTest::namesAndCaptions_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("caption");
    // Object names and captions as the user reads them. An "&" marks the letter of the keyboard
    // shortcut and is part of the compared text; an empty caption is an expectation like any
    // other.
    const std::pair<const char*, const char*> rows[] = {
        // Strips and top pages
        { "lblVer", "Ver 1.50" },
        { "bEND", "終了(&X)" },
        { "TabSheet1", "短縮/管理" },
        { "TabSheet2", "サーバー登録" },
        { "TabSheet5", "ASPナビゲーター" },
        { "bCSV", "CSV連続短縮" },
        { "SpeedButton11", "短縮URL同時生成" },
        // Shortening
        { "TabSheet3", "短縮処理" },
        { "SpeedButton2", "カテゴリ追加" },
        { "SpeedButton3", "カテゴリ削除" },
        { "bShortn", "短縮" },
        { "chkTargetBlank", "タグ内リンクは別ウインドウで開く（target=\"_blank\"）" },
        { "TabSheet6", "短縮URL" },
        { "bCopy", "コピー" },
        { "TabSheet7", "アンカー付タグ" },
        { "bCopyTag1", "コピー" },
        { "bStrong", "strong" },
        { "bb", "b" },
        { "bu", "u" },
        { "bs", "s" },
        { "bdai", "大" },
        { "bcolor", "" },
        { "TabSheet8", "画像付きタグ" },
        { "bCopyTag2", "コピー" },
        { "SpeedButton10", "画像挿入" },
        // Data management
        { "TabSheet4", "短縮データ管理" },
        { "bDL", "取得▼" },
        { "bEdit", "編集" },
        { "bDEL", "削除" },
        { "bUL", "▲更新" },
        { "bUE", "▲" },
        { "bSITA", "▼" },
        { "bLOGDEL", "アクセス初期化" },
        { "bSave", "CSV保存" },
        { "bKaiseki", "時系列アクセス数" },
        { "bLinkCheck", "リンク切れチェック" },
        { "bTeisi", "停止" },
        { "lblChkUrlCaption", "確認中URL：" },
        { "lblNoLinkCntCaption", "リンク切れ件数：" },
        { "GroupBox1", "コピー" },
        { "rdoCmode1", "短縮URLのみ" },
        { "rdoCmode2", "アンカー付タグ" },
        { "chkTargetBlank2", "（target=\"_blank\"）" },
        { "SpeedButton6", "コピー" },
        { "chkUseFTP", "「取得」「更新」をFTPモードで行う（推奨）" },
        { "bKensaku", "先頭から検索" },
        { "bNkensaku", "次を検索" },
        { "bPkensaku", "前を検索" },
        // Server page
        { "lblItiran", "サーバー一覧" },
        { "bToroku", "サーバー登録" },
        { "bSvEdit", "編　　集" },
        { "bCheck", "サーバー動作チェック" },
        { "bSvDel", "一覧から削除" },
        { "bOut", "CSV保存" },
        { "bUP", "▲" },
        { "bDOWN", "▼" },
        // Navigator
        { "bLogin", "オートログイン" },
        { "bGetUrl", "このアフィリエイトリンクを短縮" },
        { "bBack", "" },
        { "bGo", "" },
        { "bRef", "" },
        { "bStop", "" },
        { "TabSheet9", "インフォトップ" },
        { "TabSheet10", "インフォカート" },
        { "TabSheet11", "アマゾン" },
        { "TabSheet12", "A8" },
        { "TabSheet13", "ヤフオク" },
        { "TabSheet14", "モバ８" },
        { "TabSheet15", "アクトレ" },
        { "TabSheet16", "メルぞう" },
    };
    // The object name also names the data row, so a failure points straight at the control.
    for (const auto& [name, caption] : rows)
        QTest::newRow(name) << QByteArray(name) << QString::fromUtf8(caption);
}

void MainWindowTest::namesAndCaptions()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, caption);
    // Each row gets its own start of the program, so no caption can depend on an earlier row.
    const auto w = open();
    QCOMPARE(captionOf(*w, name.constData()), caption);
}

void MainWindowTest::listsAndPages()
{
    const auto w = open();
    // The two lists are of different classes: this one is a view on a model, the server list a
    // QTreeWidget with its own items.
    const auto* kanri = control<QTreeView>(*w, "LvKanri");
    QCOMPARE(headerTexts(*kanri),
        (QStringList { QStringLiteral("短縮URL"), QStringLiteral("転送先URL"), QStringLiteral("アクセス数"),
            QStringLiteral("カテゴリ"), QStringLiteral("備考"), QStringLiteral("タイムスタンプ"),
            QStringLiteral("リンク切れ") }));
    const auto* itiran = control<QTreeWidget>(*w, "LvItiran");
    QCOMPARE(headerTexts(*itiran),
        (QStringList { QStringLiteral("サーバー名"), QStringLiteral("PHP設置URL"),
            QStringLiteral("認証用パスワード"), QStringLiteral("FTPホスト"), QStringLiteral("FTPユーザー"),
            QStringLiteral("FTPパスワード"), QStringLiteral("FTP転送PATH") }));
    // The first two narrower than designed, so that no caption is cut at the window's designed size.
    const int widths[] = { 160, 240, 120, 150, 120, 120, 150 };
    // One width for each of the seven server columns, in the order of the captions above.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(itiran->columnWidth(i), widths[i]);
    // The cast gives both pointers one type, which the braced list needs. Rows are selected as a
    // whole, several at a time, and cannot be edited in place.
    for (const QTreeView* list : { kanri, static_cast<const QTreeView*>(itiran) }) {
        QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // Yahoo! Auctions and Moba8 keep their place in the index but are not shown.
    const auto* services = control<QTabWidget>(*w, "PageControl4");
    QCOMPARE(services->count(), 8);
    // Hidden with setTabVisible or the like rather than removed, the two tabs still count: there
    // are eight, and the page after them keeps index 6.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(services->isTabVisible(i), i != 4 && i != 5);
    QCOMPARE(services->indexOf(control<QWidget>(*w, "TabSheet15")), 6);
    // Password boxes never show what is typed.
    for (int i = 1; i < 16; i += 2)
        QCOMPARE(control<QLineEdit>(*w, kLoginBoxes[i])->echoMode(), QLineEdit::Password);
    // Every password box of the window shows a "*" per character.
    QStringList passwordBoxes;
    for (int i = 1; i < 16; i += 2)
        passwordBoxes << QString::fromLatin1(kLoginBoxes[i]);
    // Sorted to allow one comparison with the helper's list. That comparison also fails if the
    // window gains a password box that is not in kLoginBoxes.
    passwordBoxes.sort();
    QCOMPARE(test_support::passwordBoxesShownMasked(*w), passwordBoxes);

    // The navigator's browser views are placeholders here, the third inside a hidden panel.
    control<QWidget>(*w, "WebBrowser1");
    control<QWidget>(*w, "WebBrowser2");
    QVERIFY(control<QWidget>(*w, "Panel9")->isHidden());
    QCOMPARE(control<QWidget>(*w, "WebBrowser3")->parentWidget(), control<QWidget>(*w, "Panel9"));
}

void MainWindowTest::timersAndRunState()
{
    // The timers are looked at before the event loop has run, so the start-up timer is still
    // waiting.
    const auto w = open();
    const auto* timeout = control<QTimer>(*w, "TimerTimeout");
    QCOMPARE(timeout->interval(), 60000);
    // The time-out has its interval from the start but does not run until something needs it,
    // unlike the monitor timer below.
    QVERIFY(!timeout->isActive());
    const auto* monitor = control<QTimer>(*w, "TimKansi");
    QCOMPARE(monitor->interval(), 1000);
    QVERIFY(monitor->isActive());
    auto* startUp = control<QTimer>(*w, "timerSup");
    QVERIFY(startUp->isActive());
    QVERIFY(startUp->isSingleShot());
    // QTRY_VERIFY keeps the event loop running until the condition holds or its time is up. The
    // timer can fire only in this way.
    QTRY_VERIFY(!startUp->isActive());

    // No stop asked for, no login under way and no silent check: the state from which any
    // operation may begin.
    QVERIFY(!w->stopRequest);
    QVERIFY(!w->loginActive);
    QVERIFY(!w->silentCheck);
    QCOMPARE(w->workingFolder(), QDir(m_program->workFolder()).absolutePath());
    // The start itself creates both folders, as the test's work folder was new.
    QVERIFY(QFileInfo(work(QStringLiteral("etc"))).isDir());
    QVERIFY(QFileInfo(work(QStringLiteral("data"))).isDir());
}

void MainWindowTest::categoriesWithoutAFile()
{
    const auto w = open();
    const auto* categories = control<QComboBox>(*w, "cboCate");
    QCOMPARE(categories->count(), 1);
    QCOMPARE(categories->currentText(), kUnselected);
    // A start that only shows the default category must not create the file.
    QVERIFY(!QFile::exists(work(QStringLiteral("data/category.lst"))));
}

void MainWindowTest::categoriesFromAnEmptyFileAreSeeded()
{
    // An empty file is treated differently from a missing one: the default is written into it as
    // its first line.
    QVERIFY(writeFile(work(QStringLiteral("data/category.lst")), QByteArray()));
    const auto w = open();
    QCOMPARE(control<QComboBox>(*w, "cboCate")->currentText(), kUnselected);
    QCOMPARE(readFile(work(QStringLiteral("data/category.lst"))), cp932(kUnselected) + "\r\n");
}

void MainWindowTest::categoriesFromAFile()
{
    // The default category stands second on purpose, to show that the file's order is kept and
    // that the first line is selected, whatever it is.
    QVERIFY(writeFile(work(QStringLiteral("data/category.lst")),
        cp932(QStringLiteral("ブログ\r\n未選択\r\nメルマガ\r\n"))));
    const auto w = open();
    const auto* categories = control<QComboBox>(*w, "cboCate");
    QCOMPARE(categories->count(), 3);
    QCOMPARE(categories->itemText(0), QStringLiteral("ブログ"));
    QCOMPARE(categories->itemText(2), QStringLiteral("メルマガ"));
    QCOMPARE(categories->currentIndex(), 0);
}

void MainWindowTest::categoryAddedTwice()
{
    const auto w = open();
    // Both answers are queued before the clicks, because each click runs its input box to the end
    // before it returns. One box uses up one answer.
    m_prompts->answerInput(QStringLiteral("ブログ"));
    m_prompts->answerInput(QStringLiteral("ブログ"));
    QTest::mouseClick(control<QAbstractButton>(*w, "SpeedButton2"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(*w, "SpeedButton2"), Qt::LeftButton);

    // The second is refused: two entries of one name could not be told apart.
    const auto* categories = control<QComboBox>(*w, "cboCate");
    QCOMPARE(categories->count(), 2);
    QCOMPARE(categories->itemText(1), QStringLiteral("ブログ"));
    // The category just added is selected, and the refused second attempt leaves that selection as
    // it is.
    QCOMPARE(categories->currentIndex(), 1);
    // Written at once, while the window is still open.
    QCOMPARE(
        readFile(work(QStringLiteral("data/category.lst"))), cp932(QStringLiteral("未選択\r\nブログ\r\n")));
    QCOMPARE(m_prompts->messages(), QStringList { QStringLiteral("カテゴリ[ブログ]は既にあります.") });
    // The input box: caption "カテゴリ名" and a prompt.
    QCOMPARE(m_prompts->records().size(), 3);
    QCOMPARE(m_prompts->records().at(0).kind, prompts::RecordingPrompts::Kind::Input);
    QCOMPARE(m_prompts->records().at(0).caption, QStringLiteral("カテゴリ名"));
    QCOMPARE(m_prompts->records().at(0).text, QStringLiteral("追加するカテゴリ名を入力してください."));
}

void MainWindowTest::categoryAddCancelledOrEmpty()
{
    QVERIFY(writeFile(work(QStringLiteral("data/category.lst")), cp932(QStringLiteral("未選択\r\n"))));
    const auto w = open();
    // The first box is cancelled, the second confirmed with nothing typed. Neither may add an
    // entry, change the file or lead to a message.
    m_prompts->answerInput(std::nullopt);
    m_prompts->answerInput(QString());
    QTest::mouseClick(control<QAbstractButton>(*w, "SpeedButton2"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(*w, "SpeedButton2"), Qt::LeftButton);
    QCOMPARE(control<QComboBox>(*w, "cboCate")->count(), 1);
    QCOMPARE(readFile(work(QStringLiteral("data/category.lst"))), cp932(QStringLiteral("未選択\r\n")));
    QVERIFY(m_prompts->messages().isEmpty());
}

void MainWindowTest::categoryDeleteOfTheProtectedEntry()
{
    QVERIFY(
        writeFile(work(QStringLiteral("data/category.lst")), cp932(QStringLiteral("未選択\r\nブログ\r\n"))));
    const auto w = open();
    // Nothing was selected beforehand, so this acts on the first entry, the protected one.
    QTest::mouseClick(control<QAbstractButton>(*w, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(m_prompts->messages(), QStringList { QStringLiteral("削除できないカテゴリです.") });
    QCOMPARE(control<QComboBox>(*w, "cboCate")->count(), 2);
    // The refusal leaves the file alone as well as the selector.
    QCOMPARE(
        readFile(work(QStringLiteral("data/category.lst"))), cp932(QStringLiteral("未選択\r\nブログ\r\n")));
}

void MainWindowTest::categoryDelete()
{
    QVERIFY(writeFile(work(QStringLiteral("data/category.lst")),
        cp932(QStringLiteral("未選択\r\nブログ\r\nメルマガ\r\n"))));
    const auto w = open();
    auto* categories = control<QComboBox>(*w, "cboCate");
    // The button deletes whatever the selector shows, so an entry other than the protected one is
    // chosen first.
    categories->setCurrentIndex(1);
    QTest::mouseClick(control<QAbstractButton>(*w, "SpeedButton3"), Qt::LeftButton);
    QCOMPARE(categories->count(), 2);
    QCOMPARE(categories->itemText(1), QStringLiteral("メルマガ"));
    // The remaining lines close up and keep their order, and the file follows at once.
    QCOMPARE(
        readFile(work(QStringLiteral("data/category.lst"))), cp932(QStringLiteral("未選択\r\nメルマガ\r\n")));
    QVERIFY(m_prompts->messages().isEmpty());
}

// The grid lines of the lists come from a style sheet, which must not take the selection's
// colours away (the selected row once showed white text on white).
// What looks selected is what the operations use: a selected row in the selection colour, and a
// row that is only current (as after the list got the focus) with no highlight at all.
void MainWindowTest::rowIsDrawnSelectedExactlyWhenSelected_data()
{
    QTest::addColumn<bool>("selected");
    // Palette roles travel as int and are turned back into a role when the expected colour is
    // looked up.
    QTest::addColumn<int>("colour");
    QTest::newRow("selected") << true << int(QPalette::Highlight);
    QTest::newRow("current but not selected") << false << int(QPalette::Base);
}

void MainWindowTest::rowIsDrawnSelectedExactlyWhenSelected()
{
    QFETCH(bool, selected);
    QFETCH(int, colour);
    const auto w = open();
    w->show();
    // The test reads painted pixels, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    for (const char* name : { "LvItiran", "LvKanri" }) {
        auto* list = control<QTreeView>(*w, name);
        // Bring the list's pages to the front: a page sits in a stack inside its QTabWidget.
        for (QWidget* page = list; page->parentWidget(); page = page->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
                tabs->setCurrentWidget(page);
        // One row whose first column reads "サーバー".
        if (auto* servers = qobject_cast<QTreeWidget*>(list)) {
            // Start from one known row, whatever the window put in the list.
            servers->clear();
            ServerEntry entry;
            entry.name = QStringLiteral("サーバー");
            servers->addTopLevelItem(server_rows::makeRow(entry));
        } else {
            test_support::kanriRows(*w).clear();
            test_support::addKanriRow(*w, QStringLiteral("サーバー"));
        }
        const QModelIndex first = list->model()->index(0, 0);
        if (selected) {
            // Selects the row through the selection model, without a click and without moving the
            // focus.
            list->selectionModel()->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        } else {
            // The order matters. Getting the focus or becoming current may bring a selection
            // along, so clearSelection() comes last; it leaves the current row as it is.
            list->setFocus();
            list->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
            list->clearSelection();
        }
        // Lets the pending layout and repaint run before the row's place is measured.
        QApplication::processEvents();
        const QRect row = list->visualRect(first);
        QVERIFY2(row.isValid(), name);
        // Taken from the viewport, because visualRect() gives its coordinates there and not in the
        // whole list with its header.
        const QImage image = list->viewport()->grab().toImage();
        const QColor expected = list->palette().color(QPalette::Active, QPalette::ColorRole(colour));
        // A spot right of the caption's text, inside the first column.
        const QColor drawn = image.pixelColor(row.left() + 150, row.center().y());
        QVERIFY2(drawn == expected,
            qPrintable(QStringLiteral("%1: %2 instead of %3")
                           .arg(QString::fromLatin1(name), drawn.name(), expected.name())));
    }
}

void MainWindowTest::serverListRoundTrip()
{
    // The values hold what the file form finds hard: a comma, double quotes, Japanese text and
    // empty fields.
    const std::vector<ServerEntry> servers = {
        { QStringLiteral("ブログ, 本館"), QStringLiteral("http://blog.example/s/"),
            QStringLiteral("auth-Secret1"), QStringLiteral("ftp.blog.example"), QStringLiteral("o\"neil"),
            QStringLiteral("ftp-Secret2"), QStringLiteral("/public_html/s/") },
        // A double quote right before a comma would end the value for the file's reader.
        { QStringLiteral("別館"), QStringLiteral("http://b.example/"), QString(), QStringLiteral("ftp.b"),
            QStringLiteral("a\",b"), QString(), QString() },
    };
    {
        // The first run; its end at the closing brace leaves the file that is examined below.
        const auto w = open();
        auto* list = control<QTreeWidget>(*w, "LvItiran");
        for (const ServerEntry& entry : servers)
            list->addTopLevelItem(server_rows::makeRow(entry));
        // Called after each change of the rows, so that the selector matches the list.
        w->combdouki();
        // The password columns show a mask, never the password.
        QVERIFY(list->topLevelItem(0)->text(2) != servers[0].authPassword);
        // Columns count from 0, so 2 and 5 are the third and sixth field of a line, the two
        // passwords.
        QVERIFY(list->topLevelItem(0)->text(5) != servers[0].ftpPassword);
        QVERIFY(!list->topLevelItem(0)->text(2).isEmpty());
    }

    const QByteArray file = readFile(work(QStringLiteral("data/server.lst")));
    QVERIFY(file.startsWith("\"" + cp932(QStringLiteral("ブログ, 本館")) + "\",\"http://blog.example/s/\","));
    QVERIFY(file.contains(",\"o\"\"neil\","));
    QVERIFY(file.endsWith("\r\n"));
    // One line end for each server and none inside a value.
    QCOMPARE(file.count("\r\n"), 2);
    for (const char* password : { "auth-Secret1", "ftp-Secret2" })
        QVERIFY2(!file.contains(password), password);
    // The backup holds the same bytes, so it protects the passwords in the same way.
    QCOMPARE(readFile(work(QStringLiteral("data/server.bak"))), file);

    const auto w = open();
    // The second start must give back the full entries, passwords included, though the list shows
    // only masks.
    QCOMPARE(w->serverEntries(), servers);
    const auto* selector = control<QComboBox>(*w, "cboSelectSV");
    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->itemText(0), servers[0].name);
    QCOMPARE(selector->itemText(1), servers[1].name);
    QVERIFY(m_prompts->messages().isEmpty());
}

void MainWindowTest::restoreFromBackupAfterDeletingAllServers()
{
    saveServers(threeServers());
    {
        const auto w = open();
        QCOMPARE(control<QTreeWidget>(*w, "LvItiran")->topLevelItemCount(), 3);
        // Clears the rows only. The selector follows with combdouki(), and the file is checked
        // once the run has ended.
        control<QTreeWidget>(*w, "LvItiran")->clear();
        w->combdouki();
    }
    QCOMPARE(readFile(work(QStringLiteral("data/server.lst"))), QByteArray());

    // This start loads the empty list, which must not wipe the backup before the user asks for it.
    const auto w = open();
    QCOMPARE(control<QTreeWidget>(*w, "LvItiran")->topLevelItemCount(), 0);
    // A double click on the version label is the way to restore the backup.
    QTest::mouseDClick(control<QWidget>(*w, "lblVer"), Qt::LeftButton);
    QCOMPARE(w->serverEntries(), threeServers());
    QCOMPARE(control<QComboBox>(*w, "cboSelectSV")->count(), 3);
    QCOMPARE(control<QComboBox>(*w, "cboSelectSV")->currentIndex(), 0);
    // The restored list is on disk already, without waiting for the exit.
    QCOMPARE(
        readFile(work(QStringLiteral("data/server.lst"))), readFile(work(QStringLiteral("data/server.bak"))));
    QVERIFY(m_prompts->records().isEmpty());
}

void MainWindowTest::restoreWithoutBackupDoesNothing()
{
    const auto w = open();
    // A row that is only in the window. The failed restore must not clear it.
    control<QTreeWidget>(*w, "LvItiran")->addTopLevelItem(server_rows::makeRow(threeServers()[0]));
    QTest::mouseDClick(control<QWidget>(*w, "lblVer"), Qt::LeftButton);
    QCOMPARE(control<QTreeWidget>(*w, "LvItiran")->topLevelItemCount(), 1);
    // Checked while the window is still open, so no save at exit can have made the file.
    QVERIFY(!QFile::exists(work(QStringLiteral("data/server.lst"))));
    QVERIFY(m_prompts->records().isEmpty());
}

void MainWindowTest::selectorFollowsThePositionThroughARebuild()
{
    saveServers(threeServers());
    const auto w = open();
    auto* selector = control<QComboBox>(*w, "cboSelectSV");
    auto* list = control<QTreeWidget>(*w, "LvItiran");

    // The third selected, one row deleted: the position is past the end, so the first is taken.
    selector->setCurrentIndex(2);
    // takeTopLevelItem() hands the item over to the caller, who has to delete it. The rows left
    // are 鯖A and 鯖C, so position 2 no longer exists.
    delete list->takeTopLevelItem(1);
    w->combdouki();
    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->currentIndex(), 0);
    QCOMPARE(selector->currentText(), QStringLiteral("鯖A"));

    // The first selected, the last deleted: the first stays.
    delete list->takeTopLevelItem(1);
    w->combdouki();
    QCOMPARE(selector->currentIndex(), 0);

    list->clear();
    w->combdouki();
    QCOMPARE(selector->count(), 0);
    // With no rows left there is nothing to select, which Qt shows as -1.
    QCOMPARE(selector->currentIndex(), -1);
}

void MainWindowTest::withoutAServerTheShorteningPageLeadsToRegistration()
{
    const auto w = open();
    const auto* hint = control<QWidget>(*w, "pnlNoServer");
    // isHidden() works here without showing the window, as it reads the panel's own state.
    QVERIFY(!hint->isHidden());
    QCOMPARE(control<QLabel>(*w, "lblNoServer")->text(),
        QStringLiteral("短縮サーバーがまだ登録されていません. "
                       "「サーバー登録」のページで短縮サーバーを登録してください."));
    // This local name hides the method open(), so the call further down has to be written as
    // this->open().
    auto* open = control<QAbstractButton>(*w, "bOpenServers");
    QCOMPARE(open->text(), QStringLiteral("サーバー登録を開く"));
    QTest::mouseClick(open, Qt::LeftButton);
    QCOMPARE(
        control<QTabWidget>(*w, "PageControl1")->currentWidget()->objectName(), QStringLiteral("TabSheet2"));

    // Registered: the hint goes; the last server deleted: it is back.
    auto* list = control<QTreeWidget>(*w, "LvItiran");
    list->addTopLevelItem(server_rows::makeRow(threeServers()[0]));
    // The hint follows the list when the selector is rebuilt, in both directions.
    w->combdouki();
    QVERIFY(hint->isHidden());
    list->clear();
    w->combdouki();
    QVERIFY(!hint->isHidden());

    // A start with a server shows no hint.
    saveServers(threeServers());
    // The holder is a temporary that lives to the end of this statement, so that start ends as
    // soon as the panel has been checked.
    QVERIFY(control<QWidget>(*this->open(), "pnlNoServer")->isHidden());
}

void MainWindowTest::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<QByteArray>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("inputBoxes"); // "カテゴリ追加" asks for a name
    QTest::addColumn<int>("page"); // of PageControl1 afterwards
    QTest::newRow("Return on カテゴリ追加")
        << QByteArray("SpeedButton2") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1 << 0;
    QTest::newRow("keypad Enter on カテゴリ追加")
        << QByteArray("SpeedButton2") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << 0;
    QTest::newRow("Space still presses it")
        << QByteArray("SpeedButton2") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1 << 0;
    QTest::newRow("Ctrl+Return is no press")
        << QByteArray("SpeedButton2") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0 << 0;
    QTest::newRow("Return on the hint's button")
        << QByteArray("bOpenServers") << int(Qt::Key_Return) << int(Qt::NoModifier) << 0 << 1;
    QTest::newRow("Return on a check box does not tick it")
        << QByteArray("chkTargetBlank") << int(Qt::Key_Return) << int(Qt::NoModifier) << 0 << 0;
}

void MainWindowTest::enterPressesTheFocusedButton()
{
    QFETCH(QByteArray, focused);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, inputBoxes);
    QFETCH(int, page);
    const auto w = open();
    // Shown so that the button can take the focus.
    w->show();
    auto* button = control<QAbstractButton>(*w, focused.constData());
    button->setFocus();
    // Makes sure that the focus really arrived; otherwise a row that expects no press would pass
    // for the wrong reason.
    QCOMPARE(w->focusWidget(), button);
    // For the rows that open the input box: it is cancelled, so no category is added. In the other
    // rows the answer is left unused.
    m_prompts->answerInput(std::nullopt);
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Only input boxes are counted, since they show that the button was pressed; other prompts
    // would not.
    int asked = 0;
    for (const auto& record : m_prompts->records())
        asked += record.kind == prompts::RecordingPrompts::Kind::Input ? 1 : 0;
    QCOMPARE(asked, inputBoxes);
    QCOMPARE(control<QTabWidget>(*w, "PageControl1")->currentIndex(), page);
    // Checked in every row, but aimed at the last one, where Return lands on the check box itself.
    QVERIFY(!control<QCheckBox>(*w, "chkTargetBlank")->isChecked());
}

void MainWindowTest::userChangeOfServerResetsTheDataPage()
{
    saveServers(threeServers());
    const auto w = open();
    w->show();
    auto* selector = control<QComboBox>(*w, "cboSelectSV");
    auto* edit = control<QAbstractButton>(*w, "bEdit");
    // A copy on the page, as a download leaves it.
    test_support::addKanriRow(*w, QStringLiteral("a"));
    // Enabled by hand, so that its going off again shows that the page was reset.
    edit->setEnabled(true);

    // A rebuild is no user change.
    w->combdouki();
    // The rebuild changes the selector from within the program, so the fetched data still belongs
    // to the chosen server and must stay.
    QVERIFY(edit->isEnabled());

    selector->setFocus();
    // A key press goes through the selector as a user's choice, which setCurrentIndex() would not.
    // It moves from the first server to the second, and the rows of the first no longer fit.
    QTest::keyClick(selector, Qt::Key_Down);
    QCOMPARE(selector->currentIndex(), 1);
    QVERIFY(!edit->isEnabled());
    QCOMPARE(test_support::kanriRows(*w).count(), 0);
    QVERIFY(!control<QAbstractButton>(*w, "bUL")->isEnabled());
}

void MainWindowTest::settingsRoundTrip()
{
    saveServers(threeServers());
    {
        const auto w = open();
        control<QComboBox>(*w, "cboSelectSV")->setCurrentIndex(2);
        control<QCheckBox>(*w, "chkTargetBlank")->setChecked(true);
        control<QCheckBox>(*w, "chkTargetBlank2")->setChecked(true);
        control<QRadioButton>(*w, "rdoCmode2")->setChecked(true);
        // Typed with blanks and a tab around it; the second run shows "user01", so they do not
        // survive the round trip. The password below is treated alike.
        control<QLineEdit>(*w, "eITid")->setText(QStringLiteral("  user01\t "));
        control<QLineEdit>(*w, "eITpass")->setText(QStringLiteral(" top-Secret3 "));
        control<QLineEdit>(*w, "eMZid")->setText(QStringLiteral("メルぞう会員"));
        control<QLineEdit>(*w, "eMZpass")->setText(QStringLiteral("mz-Secret4"));
        // Left 60 and top 50 differ, so a mix-up of the two stored values would show.
        w->setGeometry(60, 50, 800, 700);
    }

    // Opened after the first run has ended, to see what the program left.
    QSettings store(QStringLiteral("vomra"), QStringLiteral("ltrvo"));
    // Numbers and flags are stored as text; the position counts from 0, so "2" is the third
    // server.
    QCOMPARE(store.value(QStringLiteral("config/svindex")).toString(), QStringLiteral("2"));
    QCOMPARE(store.value(QStringLiteral("config/rdoCmode")).toString(), QStringLiteral("2"));
    QCOMPARE(store.value(QStringLiteral("config/useftp")).toString(), QStringLiteral("1"));
    QCOMPARE(store.value(QStringLiteral("WINDOW/TOP")).toString(), QStringLiteral("50"));
    QCOMPARE(store.value(QStringLiteral("WINDOW/LEFT")).toString(), QStringLiteral("60"));
    const QString id = store.value(QStringLiteral("infotop/id")).toString();
    QVERIFY(!id.isEmpty());
    // The ID is not stored as it was typed either, though only the password has the prefix of the
    // protected form.
    QVERIFY(!id.contains(QStringLiteral("user01")));
    QVERIFY(store.value(QStringLiteral("infotop/ps")).toString().startsWith(QStringLiteral("LTSEC1:")));
    // A service without a login keeps empty values, which tells "nothing entered" apart from a
    // protected text.
    QCOMPARE(store.value(QStringLiteral("amazon/id")).toString(), QString());
    QCOMPARE(store.value(QStringLiteral("amazon/ps")).toString(), QString());
    // Searches the store's file itself, so that a password left in plain text under any key at all
    // would be found.
    QFile raw(store.fileName());
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    for (const char* secret : { "top-Secret3", "mz-Secret4", "user01" })
        QVERIFY2(!bytes.contains(secret), secret);

    const auto w = open();
    QCOMPARE(control<QComboBox>(*w, "cboSelectSV")->currentIndex(), 2);
    QVERIFY(control<QCheckBox>(*w, "chkTargetBlank")->isChecked());
    QVERIFY(control<QCheckBox>(*w, "chkTargetBlank2")->isChecked());
    QVERIFY(control<QRadioButton>(*w, "rdoCmode2")->isChecked());
    QCOMPARE(control<QLineEdit>(*w, "eITid")->text(), QStringLiteral("user01"));
    QCOMPARE(control<QLineEdit>(*w, "eITpass")->text(), QStringLiteral("top-Secret3"));
    QCOMPARE(control<QLineEdit>(*w, "eMZid")->text(), QStringLiteral("メルぞう会員"));
    QCOMPARE(control<QLineEdit>(*w, "eMZpass")->text(), QStringLiteral("mz-Secret4"));
    QCOMPARE(control<QLineEdit>(*w, "eAMid")->text(), QString());
    // The whole geometry comes back, position and size.
    QCOMPARE(w->geometry(), QRect(60, 50, 800, 700));
    QVERIFY(m_prompts->messages().isEmpty());
}

void MainWindowTest::placement_data()
{
    // QVariant rather than a number, since an invalid one stands for a value that is not in the
    // store.
    QTest::addColumn<QVariant>("top");
    QTest::addColumn<QVariant>("left");
    QTest::addColumn<QRect>("expected"); // a null rect: the designed size, centred

    // The rows give top before left, but QRect takes left first: top 50 and left 60 become (60,
    // 50).
    QTest::newRow("stored placement")
        << QVariant(QStringLiteral("50")) << QVariant(QStringLiteral("60")) << QRect(60, 50, 800, 700);
    QTest::newRow("top -120 ignores the whole placement")
        << QVariant(QStringLiteral("-120")) << QVariant(QStringLiteral("60")) << QRect();
    // The limit is exclusive. At -99 or lower the whole placement is dropped, even though left is
    // fine; only values above it are used.
    QTest::newRow("top -99 is not above -99")
        << QVariant(QStringLiteral("-99")) << QVariant(QStringLiteral("60")) << QRect();
    // Above the limit a negative value is raised to 0, each coordinate by itself.
    QTest::newRow("top -30 and left -40 go to 0,0")
        << QVariant(QStringLiteral("-30")) << QVariant(QStringLiteral("-40")) << QRect(0, 0, 800, 700);
    QTest::newRow("nothing stored") << QVariant() << QVariant() << QRect();
}

void MainWindowTest::placement()
{
    QFETCH(QVariant, top);
    QFETCH(QVariant, left);
    QFETCH(QRect, expected);
    {
        // In a block of its own, so that the values are written before the program starts.
        QSettings store(QStringLiteral("vomra"), QStringLiteral("ltrvo"));
        if (top.isValid())
            store.setValue(QStringLiteral("WINDOW/TOP"), top);
        if (left.isValid())
            store.setValue(QStringLiteral("WINDOW/LEFT"), left);
    }
    const auto w = open();
    if (expected.isNull()) {
        QCOMPARE(w->size(), QSize(800, 700));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(800, 700), screen);
        // On a screen smaller than the window, centring gives a negative offset: 700 on a height
        // of 600 gives -50. The upper left corner then goes to the screen's edge, so the title
        // stays within reach.
        QCOMPARE(
            w->pos(), QPoint(std::max(centred.left(), screen.left()), std::max(centred.top(), screen.top())));
    } else {
        QCOMPARE(w->geometry(), expected);
    }
}

void MainWindowTest::svindex_data()
{
    QTest::addColumn<int>("servers");
    QTest::addColumn<QVariant>("stored");
    // The last two columns always agree: what is selected after the start is also what the store
    // then holds.
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("writtenBack");

    QTest::newRow("second of three") << 3 << QVariant(QStringLiteral("1")) << 1 << QStringLiteral("1");
    QTest::newRow("missing selects the first") << 3 << QVariant() << 0 << QStringLiteral("0");
    // Three servers have positions 0 to 2, so 3 selects none. A rebuild of a running window
    // differs: there a position past the end falls back to the first.
    QTest::newRow("past the end selects none")
        << 3 << QVariant(QStringLiteral("3")) << -1 << QStringLiteral("-1");
    QTest::newRow("far past the end") << 3 << QVariant(QStringLiteral("57")) << -1 << QStringLiteral("-1");
    QTest::newRow("-1 selects none") << 3 << QVariant(QStringLiteral("-1")) << -1 << QStringLiteral("-1");
    QTest::newRow("no servers") << 0 << QVariant(QStringLiteral("2")) << -1 << QStringLiteral("-1");
}

void MainWindowTest::svindex()
{
    QFETCH(int, servers);
    QFETCH(QVariant, stored);
    QFETCH(int, selected);
    QFETCH(QString, writtenBack);

    std::vector<ServerEntry> entries = threeServers();
    // Keeps the first servers of the three, or none.
    entries.resize(static_cast<std::size_t>(servers));
    // Without servers no list file is written at all, so that row also covers a missing list.
    if (servers > 0)
        saveServers(entries);
    // The store object is a temporary and is gone, its value written, before the program starts.
    if (stored.isValid())
        QSettings(QStringLiteral("vomra"), QStringLiteral("ltrvo"))
            .setValue(QStringLiteral("config/svindex"), stored);

    {
        const auto w = open();
        QCOMPARE(control<QComboBox>(*w, "cboSelectSV")->currentIndex(), selected);
        // Written back at once, before the run ends.
        QCOMPARE(QSettings(QStringLiteral("vomra"), QStringLiteral("ltrvo"))
                     .value(QStringLiteral("config/svindex"))
                     .toString(),
            writtenBack);
    }
    // The exit must not change the value again.
    QCOMPARE(QSettings(QStringLiteral("vomra"), QStringLiteral("ltrvo"))
                 .value(QStringLiteral("config/svindex"))
                 .toString(),
        writtenBack);
}

void MainWindowTest::ftpModeStaysTickedWhateverTheStoreSays()
{
    // A stored "0" asks for the mode to be off; the start has to ignore it, since the box gives
    // the user no way to switch it on again.
    QSettings(QStringLiteral("vomra"), QStringLiteral("ltrvo"))
        .setValue(QStringLiteral("config/useftp"), QStringLiteral("0"));
    const auto w = open();
    QVERIFY(control<QCheckBox>(*w, "chkUseFTP")->isChecked());
    QVERIFY(!control<QCheckBox>(*w, "chkUseFTP")->isEnabled());
}

void MainWindowTest::damagedServerListLoadsWhatItCan()
{
    // A sound row in front, with its passwords as plain text, which are taken as they stand.
    QByteArray damaged = "\"Good\",\"http://good.example/\",\"pw\",\"ftp.good\",\"user\",\"fpw\",\"/s/\"\r\n";
    damaged += QByteArray("\x00\xff\xfe\x81\r\x89\x00garbage", 16) + "\r\n";
    // Has the prefix of a protected password but no content that opens, so the row loads and only
    // its password is reported.
    damaged += "\"Sealed\",\"http://s.example/\",\"LTSEC1:bm90IGEgc2VhbA==\",\"\",\"\",\"\",\"\"\r\n";
    QVERIFY(writeFile(work(QStringLiteral("data/server.lst")), damaged));
    QVERIFY(writeFile(work(QStringLiteral("data/server.bak")), QByteArrayLiteral("\"Backup\"\r\n")));

    const auto w = open();
    const std::vector<ServerEntry> loaded = w->serverEntries();
    // Not an exact number, because the carriage return in the middle of the garbage can count as a
    // line end and make two rows of it.
    QVERIFY(loaded.size() >= 3);
    QCOMPARE(loaded.front().name, QStringLiteral("Good"));
    QCOMPARE(loaded.front().ftpPassword, QStringLiteral("fpw"));
    QCOMPARE(control<QComboBox>(*w, "cboSelectSV")->count(), static_cast<int>(loaded.size()));
    // One message for the damaged file and one for the password that does not open, in this order.
    QCOMPARE(m_prompts->messages().size(), 2);
    QVERIFY(m_prompts->messages().front().contains(QStringLiteral("server.lst")));
    QVERIFY(m_prompts->messages().back().contains(QStringLiteral("サーバー: Sealed")));
    // The damaged list does not replace the backup it could be restored from.
    QCOMPARE(readFile(work(QStringLiteral("data/server.bak"))), QByteArrayLiteral("\"Backup\"\r\n"));
}

void MainWindowTest::damagedListIsNotWrittenOverAtExitUntilChanged()
{
    const QByteArray damaged = "\"Good\",\"http://good.example/\",\"\",\"\",\"\",\"\",\"\"\r\n"
                               "\"Bad\x81\",\"http://bad.example/\"\r\n";
    QVERIFY(writeFile(work(QStringLiteral("data/server.lst")), damaged));
    QVERIFY(writeFile(work(QStringLiteral("data/server.bak")), QByteArrayLiteral("\"Backup\"\r\n")));
    // A start and an end with nothing done between them. The exit must see that the list is
    // unchanged and write neither file.
    open().reset();
    QCOMPARE(readFile(work(QStringLiteral("data/server.lst"))), damaged);
    QCOMPARE(readFile(work(QStringLiteral("data/server.bak"))), QByteArrayLiteral("\"Backup\"\r\n"));

    // A change is saved, the damaged row with its own bytes, and the backup follows.
    {
        const auto w = open();
        // The row is added to the list alone, without a rebuild of the selector, so the exit
        // itself has to notice the change.
        control<QTreeWidget>(*w, "LvItiran")->addTopLevelItem(server_rows::makeRow(threeServers()[0]));
    }
    const QByteArray saved = readFile(work(QStringLiteral("data/server.lst")));
    QVERIFY2(saved.startsWith(damaged), saved.constData());
    // The two old rows, the damaged one among them, and the new one.
    QCOMPARE(saved.count("\r\n"), 3);
    // Once the list has been saved on purpose, the old backup gives way to it.
    QCOMPARE(readFile(work(QStringLiteral("data/server.bak"))), saved);
}

void MainWindowTest::unreadableListIsNotReplacedByAnEmptyOne()
{
    const QString list = work(QStringLiteral("data/server.lst"));
    saveServers(threeServers());
    const QByteArray before = readFile(list);
    // Writing stays allowed and only reading is refused. A program that took the unreadable list
    // for an empty one could therefore overwrite it, and the comparison below would show that.
    QVERIFY(QFile::setPermissions(list, QFileDevice::WriteOwner));
    {
        // Held for the whole block. A process running as root passes over file permissions, so the
        // checks that follow make sure that the refusal really takes effect.
        const FilePermissionsObeyed asAUser;
        QVERIFY(asAUser.ok());
        QVERIFY2(!QFile(list).open(QIODevice::ReadOnly), "the list is still readable");
        open().reset();
    }
    // Permission to read is given back so that the test can compare the content.
    QVERIFY(QFile::setPermissions(list, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(readFile(list), before);
    QCOMPARE(m_prompts->messages().size(), 1);
    QVERIFY2(m_prompts->messages().front().contains(QStringLiteral("server.lst")),
        qPrintable(m_prompts->messages().front()));
}

void MainWindowTest::lostKeyKeepsTheStoredPasswordsAndTellsOnce()
{
    saveServers(threeServers());
    // A text in the protected form that the program's key does not open. It is unreadable from the
    // start and stays so to the end of the test.
    QSettings(QStringLiteral("vomra"), QStringLiteral("ltrvo"))
        .setValue(QStringLiteral("infotop/ps"),
            QStringLiteral("LTSEC1:c2VhbGVkIHdpdGggYW5vdGhlciBrZXkgYWFhYWFhYWFhYWFhYWFhYWFh"));
    {
        const auto w = open();
        // Stored at this run's exit with the right key, unlike the password above, so it must come
        // back later.
        control<QLineEdit>(*w, "eA8pass")->setText(QStringLiteral("a8-secret"));
    }
    const QByteArray list = readFile(work(QStringLiteral("data/server.lst")));
    const QString keyFile = secret::keyFolder() + QStringLiteral("/ltrvo.key");
    // Moved aside and not deleted, because the last part of the test needs the same key again.
    QVERIFY(QFile::rename(keyFile, keyFile + QStringLiteral(".away")));
    secret::setKeyFolder(secret::keyFolder()); // forget the key read before
    // The first run already had something to say about the unreadable password; only the next
    // start counts here.
    m_prompts->clear();

    {
        const auto w = open();
        // All that cannot be opened is told in a single message, servers and services together,
        // with the missing key file as the reason.
        QCOMPARE(m_prompts->messages().size(), 1);
        const QString told = m_prompts->messages().front();
        QVERIFY2(told.contains(QStringLiteral("鍵ファイル")) && told.contains(QStringLiteral("ありません")),
            qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("サーバー: 鯖A, 鯖B, 鯖C")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("サービス: インフォトップ, A8")), qPrintable(told));
        // The box is empty rather than filled with the stored text, which is no password.
        QCOMPARE(w->serverEntries().front().authPassword, QString());
        QCOMPARE(control<QLineEdit>(*w, "eA8pass")->text(), QString());
    }
    // The exit saved nothing new over them: the right key brings every password back.
    QCOMPARE(readFile(work(QStringLiteral("data/server.lst"))), list);
    QCOMPARE(readFile(work(QStringLiteral("data/server.bak"))), list);
    // QFile::rename does not overwrite, so a key file made by the run without the key has to go
    // first.
    QFile::remove(keyFile);
    QVERIFY(QFile::rename(keyFile + QStringLiteral(".away"), keyFile));
    secret::setKeyFolder(secret::keyFolder());
    m_prompts->clear();
    const auto w = open();
    QCOMPARE(w->serverEntries(), threeServers());
    QCOMPARE(control<QLineEdit>(*w, "eA8pass")->text(), QStringLiteral("a8-secret"));
    // The message that remains is about the password that never opened with this key; the servers
    // and A8 are no longer in it.
    QCOMPARE(m_prompts->messages().size(), 1);
    QVERIFY(m_prompts->messages().front().contains(QStringLiteral("サービス: インフォトップ")));
}

void MainWindowTest::damagedCategoryListLoadsWhatItCan()
{
    // The length is given because the damaged line begins with a zero byte, which would otherwise
    // end it at once.
    QVERIFY(writeFile(work(QStringLiteral("data/category.lst")),
        cp932(QStringLiteral("ブログ\r\n")) + QByteArray("\x00\x01\xff\xfe\x81", 5) + "\r\n"));
    const auto w = open();
    const auto* categories = control<QComboBox>(*w, "cboCate");
    // Says only that the good line is there and leaves open how the damaged one is shown.
    QVERIFY(categories->count() >= 1);
    QCOMPARE(categories->itemText(0), QStringLiteral("ブログ"));
    QCOMPARE(m_prompts->messages().size(), 1);
    QVERIFY(m_prompts->messages().front().contains(QStringLiteral("category.lst")));

    // The damaged line does not block a change, and keeps its bytes through it.
    const QByteArray before = readFile(work(QStringLiteral("data/category.lst")));
    m_prompts->clear();
    // Queued before the click, as the input box takes its answer at once.
    m_prompts->answerInput(QStringLiteral("新規"));
    QTest::mouseClick(control<QAbstractButton>(*w, "SpeedButton2"), Qt::LeftButton);
    QVERIFY2(m_prompts->messages().isEmpty(), qPrintable(m_prompts->messages().join(QLatin1Char('\n'))));
    // The old bytes, damaged line included, with the new category after them: the save adds to the
    // lines and does not write them anew from what is shown.
    QCOMPARE(readFile(work(QStringLiteral("data/category.lst"))), before + cp932(QStringLiteral("新規\r\n")));
    QCOMPARE(categories->currentText(), QStringLiteral("新規"));
}

void MainWindowTest::damagedSettingsLoadWhatTheyCan()
{
    {
        QSettings store(QStringLiteral("vomra"), QStringLiteral("ltrvo"));
        // No number, so the placement cannot be used and the window falls back to its designed
        // size.
        store.setValue(QStringLiteral("WINDOW/TOP"), QStringLiteral("abc"));
        store.setValue(QStringLiteral("config/target"), QStringLiteral("1"));
        // The length cuts the text after "scrambled". It has neither the form the program writes
        // for an ID nor only readable characters.
        store.setValue(QStringLiteral("infotop/id"), QString::fromLatin1("\x01\xff not scrambled %%", 16));
        // The prefix is right but what follows is no protected text.
        store.setValue(QStringLiteral("infotop/ps"), QStringLiteral("LTSEC1:broken"));
    }
    const auto w = open();
    // A sound value between the damaged ones must still be read.
    QVERIFY(control<QCheckBox>(*w, "chkTargetBlank")->isChecked());
    QCOMPARE(w->size(), QSize(800, 700));
    // The user is told; the test leaves the number and wording of the messages open.
    QVERIFY(!m_prompts->messages().isEmpty());
}

void MainWindowTest::closeDuringARequestEndsIt()
{
    // One byte every 200 ms never trips the read time-out.
    testpeer::HttpPeer peer([](const testpeer::PeerRequest&, testpeer::PeerConnection& connection) {
        // Forty bytes at 200 ms each would take about eight seconds, so a request that ends much
        // earlier was ended by the close.
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n");
        for (int i = 0; i < 40; ++i) {
            connection.pause(200);
            connection.send("x");
        }
    });
    const auto w = open();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    net::HttpSettings settings;
    // Far longer than the gap between two bytes, so this time-out cannot be what ends the request.
    settings.readTimeout = std::chrono::seconds(5);
    net::HttpClient client(settings);
    // Fires while get() below is still waiting, which works only because events are handled during
    // the request.
    QTimer::singleShot(300, w.get(), [&w] { w->close(); });

    QElapsedTimer waited;
    waited.start();
    const net::HttpResult result = client.get(peer.url("/trickle"));
    // The request reports that it was cancelled and not a time-out or a failed connection.
    QCOMPARE(result.failure, net::HttpFailure::Cancelled);
    // Well above the 300 ms at which the close comes, and well below both the time-out and the
    // full answer.
    QVERIFY2(waited.elapsed() < 3000, qPrintable(QString::number(waited.elapsed())));
    // The close follows once the request's handler is done, and later requests run again.
    QTRY_VERIFY(!w->isVisible());
    // The cancelling must be lifted again, or every later request in this process would end at
    // once.
    QVERIFY(!net::transfersCancelled());
}

void MainWindowTest::quitButtonClosesTheWindow()
{
    const auto w = open();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTest::mouseClick(control<QAbstractButton>(*w, "bEND"), Qt::LeftButton);
    // Checked without waiting: the click alone closes an idle window.
    QVERIFY(!w->isVisible());
}

void MainWindowTest::bringToFrontRestoresAMinimisedWindow()
{
    const auto w = open();
    w->showMinimized();
    // Without this check the test would pass even where minimising had no effect.
    QVERIFY(w->isMinimized());
    w->bringToFront();
    QVERIFY(!w->isMinimized());
    QVERIFY(w->isVisible());
}

// The class with Q_OBJECT stands in this source file, so its generated code is included at the
// end; without that the test functions could not be found or linked.
int main(int argc, char* argv[])
{
    return test_support::runIsolated<MainWindowTest>(argc, argv);
}

#include "main_window_test.moc"
