// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The page "サーバー登録" and the registration dialog, driven through their real buttons in a
// real main window, against the local test host's Apache and FTP server. Every test has a
// working folder, a settings file and script folders of its own.

#include "core/files/installer_option.h"
#include "core/files/server_list.h"
#include "core/main_window/server_rows.h"
#include "core/main_window/tfrm_main.h"
#include "core/settings/settings_store.h"
#include "platform/codepage.h"
#include "platform/recording_prompts.h"
#include "platform/secret.h"
#include "platform/text/text_helpers.h"
#include "registry/check_hints.h"
#include "registry/messages.h"
#include "registry/server_rules.h"
#include "registry/tfrm_sub1.h"
#include "server/client/script_client.h"
#include "tests/platform/http_test_peer.h"
#include "tests/sandbox/sandbox_env.h"
#include "tests/server/script_host.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/program_windows.h"
#include "tests/support/password_boxes.h"
#include "tests/support/kanri_list.h"
#include "tests/support/sandbox_test_case.h"
#include "tests/support/window_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using prompts::RecordingPrompts;

namespace {

// Spelled out in full instead of taken from registry::msg, so the tests that use it compare with
// the literal text. The comparison is exact, down to the "。" of the last line where the others end
// in ".".
const QString kNotRunning = QStringLiteral("サーバー上の短縮スクリプトは正常動作していません.\n"
                                           "①PHP設置URLの入力間違い.\n"
                                           "②PHP未対応のサーバーを使用.\n"
                                           "③PHPファイルが正常にアップロードされていない.\n"
                                           "等の原因が考えられます。");

// What the seven boxes and the tick hold when "登　録" is pressed.
using Typed = registry::RegistrationInput;

// A registration without installation: name, URL and password only.
Typed plain(const QString& name, const QString& url, const QString& password)
{
    // The FTP boxes, the tick and the transport keep the defaults of RegistrationInput. fill()
    // writes those defaults into the dialog too, so they replace whatever the dialog showed.
    Typed typed;
    typed.name = name;
    typed.url = url;
    typed.authPassword = password;
    return typed;
}

// Filled by position: name, URL, script password, FTP host, user, password, path. The FTP values
// are placeholders that no test connects with; a test that needs a real FTP server replaces them
// in the entry afterwards.
ServerEntry row(const QString& name, const QString& url)
{
    return ServerEntry { name, url, QStringLiteral("auth"), QStringLiteral("ftp.example"),
        QStringLiteral("user"), QStringLiteral("ftppass"), QStringLiteral("/public_html/") };
}

} // namespace

// Qt Test calls init() and cleanup() around each test, and around each data row of one. init()
// builds a fresh ProgramWindows and borrows pointers from it, and cleanup() destroys it again, so
// list, prompts and files start anew each time. A test either puts rows straight into the list
// with addRows() or goes through the dialog with runDialog(), then reads the outcome from the
// recorded prompts, the list, the selector and the files on disk.
class ServerPageTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registrationWithAutoInstallPutsAnsweringScripts();
    void passwordWithQuotesBackslashDollarAndBlankLogsIn();
    void secondPressDuringTheInstallationIsIgnored();
    // Qt Test pairs slots by name: the one ending in _data builds the table, then the slot without
    // the ending runs once for each row. Renaming one without the other breaks the pair.
    void validationMessagesInOrder_data();
    void validationMessagesInOrder();
    void duplicateNameAndUrlAreRefused();
    void namesDifferingInCaseAreBothRegistered();
    void urlIsCheckedAndStoredAsTheOperationsUseIt_data();
    void urlIsCheckedAndStoredAsTheOperationsUseIt();
    void urlWithoutClosingSlashWorksForTheOperations();
    void editModeFillsTheBoxesAndOverwritesTheRow();
    void editModeRefusals();
    void transportDefaultsToFtpsWarnsForPlainAndTravelsWithTheServer();
    void addressPrivacyIsOnForNewServersAndKeptForOthers();
    void autoInstallTickSurvivesOpeningsAndRuns();
    void wrongFtpPassword();
    void installationOverAnUntrustedPeerAsksFirst_data();
    void installationOverAnUntrustedPeerAsksFirst();
    void focusAfterAFailedInstallationSelectsNothing();
    void escapeIsCancel();
    void missingFtpFolder();
    void silentFtpHostIsLeftByCancel();
    void scriptsThatDoNotAnswer();
    void installedButAnsweringElsewhereAddsNoRow();
    void checkButtonBothWays();
    void checkHintsAtFtpsAndNeverAtAnUnverifiedHttps();
    void preconditionsOfEditCheckAndDelete_data();
    void preconditionsOfEditCheckAndDelete();
    void serverThatNeverAnswersHoldsOnlyForTheTimeOut();
    void deleteAsksAndRemovesOnlyTheUpperSelectedRow();
    void deleteKeepsTheSelectorPosition_data();
    void deleteKeepsTheSelectorPosition();
    void moveUpWrapsAndMoveDownStops();
    void moveKeepsTheSelectorPosition();
    void exportWritesEmptyPasswords();
    void passwordBoxesMaskWithStars();
    void exportOfAnEmptyListAndCancel();

private:
    // Finds a child widget by its object name. The window is dereferenced without a check, so
    // openWindows() must have run before.
    template<typename T> T* control(QObject* window, const char* name)
    {
        return test_support::control<T>(*window, name);
    }
    // These helpers look the widget up at each call instead of keeping it, so they stay right
    // after openWindows() has put new windows in place of the old ones.
    QPushButton* pageButton(const char* name) { return control<QPushButton>(m_main, name); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(m_sub1, name); }
    QTreeWidget* list() { return control<QTreeWidget>(m_main, "LvItiran"); }
    QComboBox* selector() { return control<QComboBox>(m_main, "cboSelectSV"); }

    void addRows(const std::vector<ServerEntry>& entries);
    void selectRows(std::initializer_list<int> rows);
    QStringList rowNames();
    // Fills the dialog as typed, unless typed is null (edit mode keeps what it shows).
    void fill(const Typed& typed);
    // Presses opener; once the dialog shows, act runs, then "登　録" is pressed. A dialog that
    // stays open is recorded and closed with "キャンセル". False when the dialog never showed.
    // afterPress runs while a dialog that stayed open still shows.
    bool runDialog(QPushButton* opener, const std::function<void()>& act, bool* stayedOpen = nullptr,
        const std::function<void()>& afterPress = {});
    bool registerTyped(const Typed& typed, bool* stayedOpen = nullptr);
    Typed installing(const script_test::Site& site, const QString& password);
    // Reads the path from m_program, so it can be asked only while that object lives; cleanup()
    // calls it before the reset for this reason.
    bool tmpExists() const { return QFileInfo::exists(m_program->workPath(QStringLiteral("tmp"))); }
    // The windows of the program over the test's folder, prompts and store, with short waits.
    void openWindows();
    // The caller owns the site. Tests hold it in a local variable, so it lasts for the whole test
    // body, including the checks of the uploaded files.
    std::unique_ptr<script_test::Site> site(const char* tag);

    // One key folder for the whole run, set once in initTestCase(). It has to outlive the single
    // tests, as protected passwords are written and read back under it.
    QTemporaryDir m_keys;
    // Owns the windows and the prompts. The three pointers below are borrowed from it: init() sets
    // them and cleanup() clears them, so none of them may be used or deleted outside that span.
    std::unique_ptr<test_support::ProgramWindows> m_program;
    RecordingPrompts* m_prompts = nullptr;
    TfrmMain* m_main = nullptr;
    TfrmSub1* m_sub1 = nullptr;
};

void ServerPageTest::initTestCase()
{
    // A failed check in the base method returns from that method alone. Hence the question after
    // it: without it the setup would go on although the sandbox is not there.
    SandboxTestCase::initTestCase();
    if (QTest::currentTestFailed())
        return;
    // The folder must exist before its path is handed over, else protected passwords would have no
    // place for their key.
    QVERIFY(m_keys.isValid());
    secret::setKeyFolder(m_keys.path());
}

void ServerPageTest::openWindows()
{
    // Can be called again on the same m_program once its windows are closed. The working folder
    // stays the same then, so the new windows find what the old ones stored;
    // autoInstallTickSurvivesOpeningsAndRuns() builds on this.
    WindowSettings quick;
    // Two seconds keep the tests against dead servers short.
    // serverThatNeverAnswersHoldsOnlyForTheTimeOut() measures this wait and expects at least 1500
    // ms, so a smaller value here needs a change there.
    quick.scripts.readTimeout = std::chrono::seconds(2);
    registry::InstallerSettings installer;
    installer.port = env().ftpPort;
    installer.timeout = std::chrono::seconds(5);
    // Kept inside the test's own working folder, so a certificate or host key accepted in one data
    // row is unknown again in the next and the question comes up anew.
    installer.trustFolder = m_program->workPath(QStringLiteral("trust"));
    quick.installer = installer;
    // The windows belong to m_program; both pointers have to be taken again after every open().
    ApplicationWindows& windows = m_program->open(quick);
    m_main = &windows.frmMain();
    m_sub1 = &windows.frmSub1();
}

void ServerPageTest::init()
{
    // The order matters: the prompts pointer comes from the new object, and openWindows() uses
    // m_program for the trust folder and the windows.
    m_program = std::make_unique<test_support::ProgramWindows>();
    m_prompts = &m_program->prompts();
    openWindows();
    m_main->show();
    // The tests send real mouse clicks, so the window has to be on screen before the first one.
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    // The page "サーバー登録" in front, so its buttons and list are on screen.
    for (QWidget* w = list(); w; w = w->parentWidget()) {
        // A page of a QTabWidget sits in an inner stack, so the tab widget is the page's
        // grandparent, not its parent. The walk goes from the list up to the window and brings the
        // right page to the front at each level of tabs; the test for a null parent covers the
        // topmost widget.
        if (auto* tabs
            = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
    }
    // What was recorded while the windows opened does not count for the test, so a test can
    // compare the whole list of messages.
    m_prompts->clear();
}

void ServerPageTest::cleanup()
{
    // Both values come from objects that the reset below destroys, so they are read first and
    // judged last.
    const bool tmpStayed = tmpExists();
    const int unscripted = m_prompts->unscripted();
    // Everything goes before the checks, so a failed one leaves nothing for the next test.
    m_main = nullptr;
    // The borrowed pointers are cleared before their owner goes, so none is left pointing at a
    // destroyed window.
    m_sub1 = nullptr;
    m_prompts = nullptr;
    m_program.reset();
    // A failed check returns at once, so after this one fails the comparison below it no longer
    // runs.
    QVERIFY2(!tmpStayed, "the installer's temporary folder stayed behind");
    QCOMPARE(unscripted, 0);
}

std::unique_ptr<script_test::Site> ServerPageTest::site(const char* tag)
{
    // Builds a folder name from the test's name, cut to 24 characters, the tag and, in a data
    // test, the row's tag. For registrationWithAutoInstallPutsAnsweringScripts and "a" the result
    // is "reg-registrationWithAutoInst-a". The tag keeps two sites of one test apart, the row's
    // tag the sites of two data rows.
    QString name = QString::fromLatin1(QTest::currentTestFunction()).left(24) + QLatin1Char('-')
        + QString::fromLatin1(tag);
    if (QTest::currentDataTag())
        name += QLatin1Char('-') + QString::fromUtf8(QTest::currentDataTag());
    return std::make_unique<script_test::Site>(env(), "reg-" + name.toStdString());
}

void ServerPageTest::addRows(const std::vector<ServerEntry>& entries)
{
    // Puts the rows straight into the list, past the dialog, its checks and the saving, so a test
    // can start from rows that could not be registered, such as one with a dead URL. No file is
    // written by this. combdouki() follows once after the last row, so the selector offers the new
    // servers as well.
    for (const ServerEntry& entry : entries)
        list()->addTopLevelItem(server_rows::makeRow(entry));
    m_main->combdouki();
}

void ServerPageTest::selectRows(std::initializer_list<int> rows)
{
    // The rows given become the whole selection, whatever was selected before. Each index must
    // exist: topLevelItem() returns null for one outside the list, and the call on it would crash.
    list()->clearSelection();
    for (int i : rows)
        list()->topLevelItem(i)->setSelected(true);
}

QStringList ServerPageTest::rowNames()
{
    // Goes through serverEntries(), the program's own reading of the list, so the order compared
    // in the move and delete tests is the order the program works with.
    QStringList names;
    for (const ServerEntry& entry : m_main->serverEntries())
        names << entry.name;
    return names;
}

void ServerPageTest::fill(const Typed& typed)
{
    // Every box is overwritten, also with empty text. A test that wants to see what the dialog
    // shows by itself must read it before calling this. The tick for short addresses is not
    // touched and keeps the dialog's own setting.
    box("eSvNM")->setText(typed.name);
    box("ePhpURL")->setText(typed.url);
    box("ePhpPass")->setText(typed.authPassword);
    box("eHOST")->setText(typed.ftpHost);
    box("eUSER")->setText(typed.ftpUser);
    box("ePASS")->setText(typed.ftpPassword);
    box("eDIR")->setText(typed.ftpPath);
    control<QCheckBox>(m_sub1, "chkAutoInst")->setChecked(typed.autoInstall);
    // The enum value serves as the index, so the choices of the box must stand in the order of
    // net::FtpTransport. transportDefaultsToFtpsWarnsForPlainAndTravelsWithTheServer() checks the
    // texts in that order.
    control<QComboBox>(m_sub1, "cboTransport")->setCurrentIndex(static_cast<int>(typed.transport));
}

bool ServerPageTest::runDialog(QPushButton* opener, const std::function<void()>& act, bool* stayedOpen,
    const std::function<void()>& afterPress)
{
    // The click on the opener does not return before the dialog is closed, so everything done in
    // the dialog must come from a timer that runs in the dialog's event loop. The locals captured
    // by reference stay alive, as the timer is a local too and is stopped before the end.
    bool acted = false;
    bool open = false;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        // Ticks before the dialog is visible do nothing. Those after the first success are turned
        // away as well, because act() and the clicks can run the event loop again.
        if (acted || !m_sub1->isVisible())
            return;
        // Set and stopped before act() runs, not after it: a tick during the installation would
        // otherwise fill and press a second time.
        acted = true;
        poll.stop();
        act();
        QTest::mouseClick(control<QPushButton>(m_sub1, "SpeedButton4"), Qt::LeftButton);
        // The click comes back when the dialog has finished its checks and any installation. Still
        // visible means the input was refused.
        open = m_sub1->isVisible();
        if (open && afterPress)
            afterPress();
        // Without this the dialog would stay open, the click on the opener would never return and
        // the test would hang.
        if (open)
            QTest::mouseClick(control<QPushButton>(m_sub1, "SpeedButton1"), Qt::LeftButton);
    });
    poll.start();
    QTest::mouseClick(opener, Qt::LeftButton);
    // Needed for the case that no dialog came up at all, as the timer is still running then.
    poll.stop();
    if (stayedOpen)
        *stayedOpen = open;
    // True says that the dialog was shown and is closed now, which holds for a refused input too,
    // since that one is cancelled above. Whether the input was accepted is told by stayedOpen, the
    // messages or the list.
    return acted && !m_sub1->isVisible();
}

bool ServerPageTest::registerTyped(const Typed& typed, bool* stayedOpen)
{
    // Goes through the register button, so the dialog is in register mode. For an existing row use
    // runDialog() with "bSvEdit".
    return runDialog(
        pageButton("bToroku"), [&] { fill(typed); }, stayedOpen);
}

Typed ServerPageTest::installing(const script_test::Site& site, const QString& password)
{
    // Filled by position, with the tick for auto-install as the last value. The transport keeps
    // the default of RegistrationInput; tests that need another one set it on the result. The path
    // has no closing "/" and is expected to be stored that way.
    return Typed { QStringLiteral("テスト鯖"), QString::fromStdString(site.url()), password,
        QStringLiteral("127.0.0.1"), QString::fromStdString(env().ftpUser),
        QString::fromStdString(env().ftpPassword), QString::fromStdString("/public_html/" + site.name()),
        true };
}

// --- Registration ---------------------------------------------------------------------------

void ServerPageTest::registrationWithAutoInstallPutsAnsweringScripts()
{
    const auto target = site("a");
    // The values get ordinary, full-width and tab blanks around them, and the password has one
    // inside as well. Only the outer ones may go: "  secret pw \t" has to arrive as "secret pw" in
    // the list, in the file and in the installed script.
    Typed typed = installing(*target, QStringLiteral("  secret pw \t"));
    typed.name = QStringLiteral("　テスト鯖 ");
    typed.url = QStringLiteral(" ") + typed.url + QStringLiteral("\t");
    typed.ftpHost = QStringLiteral(" 127.0.0.1 ");
    typed.ftpPath += QStringLiteral("  ");

    // Starts with the value that would fail the test, so a pass shows that runDialog() has really
    // set it.
    bool stayedOpen = true;
    QVERIFY(registerTyped(typed, &stayedOpen));
    QCOMPARE(m_prompts->messages(), QStringList());
    QVERIFY(!stayedOpen);

    // Read from the site's folder on the server, so these checks prove the upload itself and not
    // merely what the dialog reports.
    QVERIFY(target->exists(".htaccess"));
    QVERIFY(target->exists("config.php"));
    QVERIFY(target->exists("logdel.php"));
    QVERIFY(!target->read("index.php").empty());

    // The expected entry holds the trimmed values. As the whole entry is compared, a field that is
    // lost or changed on the way shows up here, and again below after the list is loaded from
    // disk.
    ServerEntry expected { QStringLiteral("テスト鯖"), QString::fromStdString(target->url()),
        QStringLiteral("secret pw"), QStringLiteral("127.0.0.1"), QString::fromStdString(env().ftpUser),
        QString::fromStdString(env().ftpPassword), QString::fromStdString("/public_html/" + target->name()) };
    expected.shortAddresses = true; // the setting of every new server
    QCOMPARE(m_main->serverEntries().size(), std::size_t(1));
    QVERIFY(m_main->serverEntries().front() == expected);
    QCOMPARE(
        list()->topLevelItem(0)->text(server_rows::kAuthPasswordColumn).contains(QStringLiteral("secret")),
        false);
    QCOMPARE(selector()->count(), 1);
    QCOMPARE(selector()->currentText(), expected.name);

    // The file holds the same values, the passwords only in the protected form.
    QFile file(m_program->workPath(QStringLiteral("data/server.lst")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Two protected values for one row: the script password and the FTP password. A count of one
    // would mean that one of them was stored in another form.
    QCOMPARE(bytes.count(QString::fromUtf16(secret::kPrefix).toLatin1()), 2);
    QVERIFY(!bytes.contains("secret pw"));
    QVERIFY(!bytes.contains(QByteArray::fromStdString(env().ftpPassword)));
    QVERIFY(bytes.endsWith("\r\n"));
    // Loading goes through the same key folder, so the protected passwords come back as they were
    // typed and the entry equals the expected one in every field.
    const files::ServerListLoad loaded = files::loadServerList(m_program->workFolder());
    QCOMPARE(loaded.entries.size(), std::size_t(1));
    QVERIFY(loaded.entries.front() == expected);

    // The scripts answer and take the trimmed password.
    ScriptClient fresh;
    // A client of its own, which shares no login with the dialog, so the answer depends on what is
    // installed on the server.
    QVERIFY(fresh.check_proc(expected.scriptUrl));
    QVERIFY(fresh.script_login(expected.scriptUrl, QStringLiteral("secret pw")));
    QCOMPARE(control<QLabel>(m_sub1, "lblIngFTP")->isVisible(), false);
}

void ServerPageTest::passwordWithQuotesBackslashDollarAndBlankLogsIn()
{
    const auto target = site("a");
    // Characters with a meaning of their own on the way: quotes, backslash, "$d" and "${x}" in a
    // PHP string, "&" in a form, "<" and ">" in HTML, and a blank. An error in escaping at any
    // stage changes the password, and the login below fails.
    const QString password = QStringLiteral("a\"b\\c$d'e&f<g>h i${x}");
    QVERIFY(registerTyped(installing(*target, password)));
    QCOMPARE(m_prompts->messages(), QStringList());
    QCOMPARE(m_main->serverEntries().front().authPassword, password);

    ScriptClient client;
    QVERIFY(client.script_login(QString::fromStdString(target->url()), password));
    client.reset_client();
    // This is the start of the right password, up to the dollar sign. It would be accepted if the
    // stored one had been cut off there, so the refusal shows that the whole password counts.
    QVERIFY(!client.script_login(QString::fromStdString(target->url()), QStringLiteral("a\"b\\c")));
    QCOMPARE(target->phpProblems(), std::vector<std::string>());
}

void ServerPageTest::secondPressDuringTheInstallationIsIgnored()
{
    const auto target = site("a");
    // Fires inside the installation's event handling, as a second press would.
    int presses = 0;
    QTimer again;
    // An interval of zero fires whenever the event loop has nothing else to do, so it also fires
    // while the installation handles events.
    again.setInterval(0);
    connect(&again, &QTimer::timeout, this, [&] {
        // The dialog closes after a successful registration. The timer must end with it, as a
        // press on the closed dialog is not what is tested here.
        if (!m_sub1->isVisible()) {
            again.stop();
            return;
        }
        ++presses;
        // Calls the slot directly, because mouse and key input is dropped during the wait and a
        // simulated click would not reach it.
        m_sub1->SpeedButton4Click();
    });
    QVERIFY(runDialog(pageButton("bToroku"), [&] {
        fill(installing(*target, QStringLiteral("pw")));
        // Started after the boxes are filled, so none of the extra presses can meet a half-filled
        // dialog.
        again.start();
    }));
    again.stop();
    // Proves that extra presses really took place; without it the test would pass even if the
    // timer had not fired once. One row and no message then show that none of them started a
    // second registration.
    QVERIFY(presses > 0);
    QCOMPARE(m_prompts->messages(), QStringList());
    QCOMPARE(rowNames(), QStringList { QStringLiteral("テスト鯖") });
}

void ServerPageTest::validationMessagesInOrder_data()
{
    // The order of the boxes must be that of the loop in the test, which reads them back into one
    // list and compares it with this column.
    QTest::addColumn<QStringList>("boxes"); // name, url, auth, host, user, password, path
    QTest::addColumn<bool>("autoInstall");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // Takes plain literals and turns them into the list of the seven texts, so each row below
    // stays readable. The literals are read as UTF-8, which the Japanese names and the emoji need.
    const auto boxes = [](const char* name, const char* url, const char* auth, const char* host,
                           const char* user, const char* password, const char* path) {
        return QStringList { QString::fromUtf8(name), QString::fromUtf8(url), QString::fromUtf8(auth),
            QString::fromUtf8(host), QString::fromUtf8(user), QString::fromUtf8(password),
            QString::fromUtf8(path) };
    };
    // From here to "path" each row is right up to one box and wrong in that box; the boxes after
    // it are empty, too. The single message and the focus therefore show which check comes first.
    QTest::newRow("nothing") << boxes("", "", "", "", "", "", "") << true
                             << QStringLiteral("サーバー名を入力してください") << QStringLiteral("eSvNM");
    // Two full-width blanks count as an empty name. The URL "x" is wrong as well, but the name is
    // checked before it.
    QTest::newRow("full-width blanks")
        << boxes("　　", "x", "", "", "", "", "") << true << QStringLiteral("サーバー名を入力してください")
        << QStringLiteral("eSvNM");
    QTest::newRow("ftp url") << boxes("s", "ftp://h/", "", "", "", "", "") << true
                             << QStringLiteral("PHP設置URLを入力してください") << QStringLiteral("ePhpURL");
    // "xhttpx" is no real address, yet it gets past the check of the URL, as the message is
    // already about the password. Blanks and a tab alone make an empty password.
    QTest::newRow("blank password") << boxes("s", "xhttpx", " \t ", "", "", "", "") << true
                                    << QStringLiteral("認証用パスワードを入力してください")
                                    << QStringLiteral("ePhpPass");
    QTest::newRow("host") << boxes("s", "http://h/", "p", " ", "", "", "") << true
                          << QStringLiteral("FTPホスト名を入力してください") << QStringLiteral("eHOST");
    QTest::newRow("user") << boxes("s", "http://h/", "p", "h", "", "", "") << true
                          << QStringLiteral("FTPユーザー名を入力してください") << QStringLiteral("eUSER");
    QTest::newRow("ftp password") << boxes("s", "http://h/", "p", "h", "u", "", "") << true
                                  << QStringLiteral("FTPパスワードを入力してください")
                                  << QStringLiteral("ePASS");
    // The last of the box checks: with everything else filled, a path of one tab is still an empty
    // path.
    QTest::newRow("path") << boxes("s", "http://h/", "p", "h", "u", "w", "\t") << true
                          << QStringLiteral("FTP転送先PATHを入力してください") << QStringLiteral("eDIR");
    // After the checks of the boxes: a name the list file cannot hold is refused before anything
    // is installed.
    QTest::newRow("character without Shift-JIS form")
        << boxes("鯖😀", "http://127.0.0.1:1/", "p", "h", "u", "w", "/d") << true
        << QStringLiteral("次の文字はサーバーリストに保存できません: 😀\n(1行目のサーバー「鯖😀」)")
        << QString();
    // Without auto-install the empty FTP boxes pass and the check speaks; nothing answers there.
    QTest::newRow("no ftp without auto-install")
        << boxes("s", "http://127.0.0.1:1/", "p", "", "", "", "") << false << kNotRunning << QString();
}

void ServerPageTest::validationMessagesInOrder()
{
    QFETCH(QStringList, boxes);
    QFETCH(bool, autoInstall);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    // Texts and focus are collected while the refused dialog still shows, since runDialog()
    // cancels it right afterwards.
    QStringList typedBack;
    QWidget* focused = nullptr;
    bool stayedOpen = false;
    runDialog(
        pageButton("bToroku"),
        [&] {
            fill(Typed { boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5], boxes[6], autoInstall });
        },
        &stayedOpen,
        [&] {
            // Compared with the raw input, so a refusal must also leave the blanks in the boxes as
            // they were typed, for instance the " \t " of the password row.
            for (const char* name : { "eSvNM", "ePhpURL", "ePhpPass", "eHOST", "eUSER", "ePASS", "eDIR" })
                typedBack << box(name)->text();
            focused = m_sub1->focusWidget();
        });
    QVERIFY(stayedOpen);
    QCOMPARE(m_prompts->messages(), QStringList { message });
    // Nothing changed: the boxes keep what was typed, no row, no file.
    QCOMPARE(typedBack, boxes);
    QCOMPARE(list()->topLevelItemCount(), 0);
    QVERIFY(!QFileInfo::exists(m_program->workPath(QStringLiteral("data/server.lst"))));
    // An empty focus column means that the row makes no statement about the focus; this is so for
    // the rows refused after the checks of the boxes.
    if (!focus.isEmpty())
        QCOMPARE(focused, box(focus.toLatin1().constData()));
}

void ServerPageTest::duplicateNameAndUrlAreRefused()
{
    // The stored name has a blank behind it and the typed one a full-width blank before it. They
    // count as the same name only if both sides are trimmed, and the message shows the trimmed
    // form.
    addRows({ row(QStringLiteral("既存 "), QStringLiteral("http://127.0.0.1:1/old/")) });

    bool stayedOpen = false;
    registerTyped(
        plain(QStringLiteral("　既存"), QStringLiteral("http://127.0.0.1:1/new/"), QStringLiteral("p")),
        &stayedOpen);
    QVERIFY(stayedOpen);
    QCOMPARE(
        m_prompts->messages(), QStringList { QStringLiteral("サーバー名[既存]は既に使用されています.") });

    // Cleared between the two attempts, so the second comparison sees just the message for the
    // URL. Nothing listens at port 1; a check of the scripts before the check for duplicates would
    // give another message.
    m_prompts->clear();
    registerTyped(
        plain(QStringLiteral("新規"), QStringLiteral(" http://127.0.0.1:1/old/ "), QStringLiteral("p")),
        &stayedOpen);
    QVERIFY(stayedOpen);
    QCOMPARE(m_prompts->messages(),
        QStringList { QStringLiteral("PHP設置URL[http://127.0.0.1:1/old/]は既に使用されています.") });
    QCOMPARE(list()->topLevelItemCount(), 1);
}

void ServerPageTest::namesDifferingInCaseAreBothRegistered()
{
    const auto first = site("a");
    const auto second = site("b");
    // The scripts are put in place beforehand, so both registrations can pass the check without
    // any installation through FTP.
    first->install("pw");
    second->install("pw");
    QVERIFY(registerTyped(
        plain(QStringLiteral("Server"), QString::fromStdString(first->url()), QStringLiteral("pw"))));
    QVERIFY(registerTyped(
        plain(QStringLiteral("server"), QString::fromStdString(second->url()), QStringLiteral("pw"))));
    QCOMPARE(m_prompts->messages(), QStringList());
    // A success is reported in the status bar and not by a prompt, so the list of messages stays
    // empty.
    QCOMPARE(m_main->statusBar()->currentMessage(), QStringLiteral("サーバー[server]を登録しました."));
    QCOMPARE(rowNames(), (QStringList { QStringLiteral("Server"), QStringLiteral("server") }));
    QCOMPARE(selector()->count(), 2);
    // Registering the second server does not move the selector away from the first.
    QCOMPARE(selector()->currentIndex(), 0);
    QCOMPARE(files::loadServerList(m_program->workFolder()).entries.size(), std::size_t(2));
}

void ServerPageTest::urlIsCheckedAndStoredAsTheOperationsUseIt_data()
{
    QTest::addColumn<QString>("typedPath");
    QTest::addColumn<QString>("checkedTarget");
    QTest::addColumn<QString>("storedPath");
    // Both rows lead to the same folder URL, one by cutting off the script's name and one by
    // adding the slash. The check and the stored URL must use that form, not the typed one.
    QTest::newRow("index.php at the end")
        << QStringLiteral("/s/index.php") << QStringLiteral("/s/?mode=check") << QStringLiteral("/s/");
    QTest::newRow("no closing slash")
        << QStringLiteral("/s") << QStringLiteral("/s/?mode=check") << QStringLiteral("/s/");
}

void ServerPageTest::urlIsCheckedAndStoredAsTheOperationsUseIt()
{
    QFETCH(QString, typedPath);
    QFETCH(QString, checkedTarget);
    QFETCH(QString, storedPath);
    // This peer gives the same good answer to any path, so the registration succeeds whatever is
    // asked. What matters is the request that it records.
    testpeer::HttpPeer peer([](const testpeer::PeerRequest&, testpeer::PeerConnection& connection) {
        connection.send(testpeer::answer(200, "<p>running</p>"));
    });
    // Taken without a path, because the typed paths of the table begin with their own "/".
    const QString base = QString::fromStdString(peer.url(""));
    QVERIFY(registerTyped(plain(QStringLiteral("peer"), base + typedPath, QStringLiteral("p"))));
    QCOMPARE(m_prompts->messages(), QStringList());
    // The closed dialog still holds what it showed at the end.
    QCOMPARE(box("ePhpURL")->text(), base + storedPath);
    const std::vector<testpeer::PeerRequest> requests = peer.requests();
    // One request and no more: the check goes straight to the corrected address instead of asking
    // for the typed one first.
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(requests.front().target), checkedTarget);
    QCOMPARE(m_main->serverEntries().front().scriptUrl, base + storedPath);
}

// Apache answers the folder without its "/" by a redirect to it, which the check would follow;
// the operations append a script name and would miss the folder.
void ServerPageTest::urlWithoutClosingSlashWorksForTheOperations()
{
    const auto target = site("a");
    target->install("pw");
    QString url = QString::fromStdString(target->url());
    // Makes sure that the character cut off next is the slash and not a letter of the folder's
    // name.
    QVERIFY(url.endsWith(u'/'));
    url.chop(1);
    QVERIFY(registerTyped(plain(QStringLiteral("鯖"), url, QStringLiteral("pw"))));
    QCOMPARE(m_prompts->messages(), QStringList());
    const QString stored = m_main->serverEntries().front().scriptUrl;
    QCOMPARE(stored, url + u'/');
    QCOMPARE(files::loadServerList(m_program->workFolder()).entries.front().scriptUrl, stored);
    // The login needs a script name appended to the stored URL, so it works only with the slash
    // put back.
    ScriptClient client;
    QVERIFY(client.script_login(stored, QStringLiteral("pw")));
}

void ServerPageTest::transportDefaultsToFtpsWarnsForPlainAndTravelsWithTheServer()
{
    const auto target = site("a");
    target->install("pw");
    const QString url = QString::fromStdString(target->url());
    auto* choice = control<QComboBox>(m_sub1, "cboTransport");
    auto* warning = control<QLabel>(m_sub1, "lblPlainFtp");

    // The variables start with values that the checks below would reject, so a callback that did
    // not run cannot pass as a success.
    QStringList offered;
    QString shownFirst;
    bool warnedAtFirst = true;
    bool warnedForPlain = false;
    Typed typed = plain(QStringLiteral("sftp鯖"), url, QStringLiteral("pw"));
    // The tick for auto-install is off, so SFTP is merely stored here and no connection is made
    // with it.
    typed.transport = net::FtpTransport::Sftp;
    QVERIFY(runDialog(pageButton("bToroku"), [&] {
        for (int i = 0; i < choice->count(); ++i)
            offered << choice->itemText(i);
        // What the dialog offers by itself has to be read before fill() sets the choice to SFTP.
        // In between, index 0 is chosen for a moment to see the warning appear with the choice,
        // without any press.
        shownFirst = choice->currentText();
        warnedAtFirst = warning->isVisible();
        choice->setCurrentIndex(0);
        warnedForPlain = warning->isVisible();
        fill(typed);
    }));
    QCOMPARE(offered,
        (QStringList { QStringLiteral("FTP (暗号化なし)"), QStringLiteral("FTPS (明示的TLS)"),
            QStringLiteral("SFTP") }));
    QCOMPARE(shownFirst, QStringLiteral("FTPS (明示的TLS)"));
    QVERIFY(!warnedAtFirst);
    QVERIFY(warnedForPlain);
    QCOMPARE(warning->text(), QStringLiteral("パスワードとデータが暗号化されずに送られます"));

    // Stored beside the list, not in it; read back with the list.
    QCOMPARE(m_main->serverEntries().at(0).transport, net::FtpTransport::Sftp);
    QFile side(m_program->workPath(QStringLiteral("data/transport.lst")));
    QVERIFY(side.open(QIODevice::ReadOnly));
    // One line for the server: the transport's word, a tab and the URL that ties the line to its
    // entry in the list.
    QCOMPARE(side.readAll(), QByteArray("sftp\t") + url.toUtf8() + "\r\n");
    QCOMPARE(files::loadServerList(m_program->workFolder()).entries.at(0).transport, net::FtpTransport::Sftp);

    // An edit shows the server's own choice, and a change of it is stored.
    selectRows({ 0 });
    QString shownOnEdit;
    QVERIFY(runDialog(pageButton("bSvEdit"), [&] {
        shownOnEdit = choice->currentText();
        // The change is made on the box itself, so everything else in the dialog stays as the edit
        // mode filled it.
        choice->setCurrentIndex(static_cast<int>(net::FtpTransport::Plain));
    }));
    QCOMPARE(shownOnEdit, QStringLiteral("SFTP"));
    QCOMPARE(m_main->serverEntries().at(0).transport, net::FtpTransport::Plain);
    // With its only server changed to plain FTP the file has nothing left to hold, and it is
    // removed instead of left empty.
    QVERIFY(!QFile::exists(m_program->workPath(QStringLiteral("data/transport.lst"))));
}

void ServerPageTest::addressPrivacyIsOnForNewServersAndKeptForOthers()
{
    const auto target = site("a");
    auto* choice = control<QCheckBox>(m_sub1, "chkShortAddress");
    bool shownForNew = false;
    QVERIFY(runDialog(pageButton("bToroku"), [&] {
        // Read before fill(), which leaves this tick alone. The installation below therefore runs
        // with the setting that the dialog proposed.
        shownForNew = choice->isChecked();
        fill(installing(*target, QStringLiteral("pw")));
    }));
    QCOMPARE(m_prompts->messages(), QStringList());
    QVERIFY(shownForNew);
    // The installed scripts cut addresses; the setting is stored beside the list.
    QVERIFY(target->read("config.php").find("$pbShortAddress = true;") != std::string::npos);
    QVERIFY(m_main->serverEntries().at(0).shortAddresses);
    const QString url = m_main->serverEntries().at(0).scriptUrl;
    QFile side(m_program->workPath(QStringLiteral("data/privacy.lst")));
    QVERIFY(side.open(QIODevice::ReadOnly));
    // The file holds one line with the URL of the server that has the setting on. The load below
    // has to bring it back into the entry.
    QCOMPARE(side.readAll(), url.trimmed().toUtf8() + "\r\n");
    side.close();
    QVERIFY(files::loadServerList(m_program->workFolder()).entries.at(0).shortAddresses);

    // An edit shows the server's own setting; one turned off is stored off.
    selectRows({ 0 });
    bool shownOnEdit = false;
    QVERIFY(runDialog(pageButton("bSvEdit"), [&] {
        shownOnEdit = choice->isChecked();
        choice->setChecked(false);
    }));
    QVERIFY(shownOnEdit);
    // Turning it off for the only server also removes the file, just as with the transport.
    QVERIFY(!m_main->serverEntries().at(0).shortAddresses);
    QVERIFY(!QFile::exists(m_program->workPath(QStringLiteral("data/privacy.lst"))));
    // A server registered before the setting (no line beside the list) keeps whole addresses.
    selectRows({ 0 });
    // shownOnEdit is still true from the edit before, so the false expected next can only come
    // from this opening. The dialog is saved unchanged, which must not turn the setting on.
    QVERIFY(runDialog(pageButton("bSvEdit"), [&] { shownOnEdit = choice->isChecked(); }));
    QVERIFY(!shownOnEdit);
    QVERIFY(!m_main->serverEntries().at(0).shortAddresses);
}

void ServerPageTest::editModeFillsTheBoxesAndOverwritesTheRow()
{
    const auto target = site("a");
    target->install("pw");
    const QString url = QString::fromStdString(target->url());
    // The edited row stands between two others, so a write to the wrong row or a change of the
    // order would show in the names.
    addRows({ row(QStringLiteral("一"), QStringLiteral("http://127.0.0.1:1/one/")),
        ServerEntry { QStringLiteral("二"), url, QStringLiteral("pw"), QStringLiteral("h"),
            QStringLiteral("u"), QStringLiteral("fp"), QStringLiteral("/d/") },
        row(QStringLiteral("三"), QStringLiteral("http://127.0.0.1:1/three/")) });
    selectRows({ 1 });
    // Set by hand, because the tick keeps its state between openings and counts even where edit
    // mode hides it.
    control<QCheckBox>(m_sub1, "chkAutoInst")->setChecked(false);

    QStringList shown;
    bool autoInstVisible = true;
    QString caption;
    QVERIFY(runDialog(pageButton("bSvEdit"), [&] {
        for (const char* name : { "eSvNM", "ePhpURL", "ePhpPass", "eHOST", "eUSER", "ePASS", "eDIR" })
            shown << box(name)->text();
        autoInstVisible = control<QCheckBox>(m_sub1, "chkAutoInst")->isVisible();
        caption = control<QLabel>(m_sub1, "lblMode")->text() + QLatin1Char('|') + m_sub1->windowTitle();
        // Both texts carry blanks at the end. The outer ones go, the ones inside "new ftp pass"
        // stay.
        box("eSvNM")->setText(QStringLiteral(" 二号 "));
        box("ePASS")->setText(QStringLiteral("new ftp pass "));
    }));
    QCOMPARE(m_prompts->messages(), QStringList());
    QCOMPARE(shown,
        (QStringList { QStringLiteral("二"), url, QStringLiteral("pw"), QStringLiteral("h"),
            QStringLiteral("u"), QStringLiteral("fp"), QStringLiteral("/d/") }));
    QVERIFY(!autoInstVisible);
    QCOMPARE(caption, QStringLiteral("サーバー編集|サーバー編集"));
    QCOMPARE(m_main->statusBar()->currentMessage(), QStringLiteral("サーバー[二号]の設定を変更しました."));
    QCOMPARE(
        rowNames(), (QStringList { QStringLiteral("一"), QStringLiteral("二号"), QStringLiteral("三") }));
    QCOMPARE(m_main->serverEntries()[1].ftpPassword, QStringLiteral("new ftp pass"));
    QCOMPARE(selector()->itemText(1), QStringLiteral("二号"));
    const files::ServerListLoad loaded = files::loadServerList(m_program->workFolder());
    // All three rows are in the file although only one was edited: saving writes the whole list,
    // including the rows that addRows() had put there.
    QCOMPARE(loaded.entries.size(), std::size_t(3));
    QVERIFY(loaded.entries[1] == m_main->serverEntries()[1]);

    // Saved again without a change: the row's own name and URL are no duplicates. The tick is on,
    // but edit mode installs nothing (the row's FTP host does not exist).
    control<QCheckBox>(m_sub1, "chkAutoInst")->setChecked(true);
    // Nothing is typed, so the dialog is saved just as it was filled from the row.
    QVERIFY(runDialog(pageButton("bSvEdit"), [] {}));
    QCOMPARE(m_prompts->messages(), QStringList());

    // Register mode shows its caption and the tick again.
    bool registerCaption = false;
    // The result is not looked at: the empty name is refused and the dialog is cancelled. Just the
    // look of the dialog counts here, including a name box that no longer holds the edited server.
    runDialog(pageButton("bToroku"), [&] {
        registerCaption = control<QLabel>(m_sub1, "lblMode")->text() == QStringLiteral("サーバー登録")
            && m_sub1->windowTitle() == QStringLiteral("サーバー登録")
            && control<QCheckBox>(m_sub1, "chkAutoInst")->isVisible() && box("eSvNM")->text().isEmpty();
    });
    QVERIFY(registerCaption);
    m_prompts->clear();
}

void ServerPageTest::autoInstallTickSurvivesOpeningsAndRuns()
{
    // A fresh working folder has the tick off, so a later true must come from this test.
    QVERIFY(!files::readAutoInstall(m_program->workFolder()));
    bool shownTicked = false;
    // The press is refused for the empty name and the dialog is cancelled, yet the tick has to be
    // there at the next opening.
    runDialog(pageButton("bToroku"), [&] { control<QCheckBox>(m_sub1, "chkAutoInst")->setChecked(true); });
    runDialog(
        pageButton("bToroku"), [&] { shownTicked = control<QCheckBox>(m_sub1, "chkAutoInst")->isChecked(); });
    QVERIFY(shownTicked);
    m_prompts->clear();

    // Written when the dialog goes with the main window at exit, read when the next one is made.
    m_program->close();
    // From close() until openWindows() the window pointers are stale, so the stored value is read
    // from the folder and not through a box.
    QVERIFY(files::readAutoInstall(m_program->workFolder()));
    openWindows();
    QVERIFY(control<QCheckBox>(m_sub1, "chkAutoInst")->isChecked());
    control<QCheckBox>(m_sub1, "chkAutoInst")->setChecked(false);
    // The windows stay closed to the end of the test. cleanup() gets along with this, as it uses
    // m_program and the prompts but no window.
    m_program->close();
    QVERIFY(!files::readAutoInstall(m_program->workFolder()));
}

void ServerPageTest::editModeRefusals()
{
    addRows({ row(QStringLiteral("一"), QStringLiteral("http://127.0.0.1:1/one/")),
        row(QStringLiteral("二"), QStringLiteral("http://127.0.0.1:1/two/")) });
    // The second row is edited, so the name "一" belongs to another row and counts as a duplicate.
    selectRows({ 1 });

    bool stayedOpen = false;
    runDialog(
        pageButton("bSvEdit"), [&] { box("eSvNM")->setText(QStringLiteral("一")); }, &stayedOpen);
    QVERIFY(stayedOpen);
    QCOMPARE(m_prompts->messages(), QStringList { QStringLiteral("サーバー名[一]は既に使用されています.") });

    // The hidden tick still asks for the FTP boxes, although nothing is installed.
    m_prompts->clear();
    // The row has a host, but the callback clears that box after the dialog has filled it. The
    // refusal shows that the ticked option is looked at even where it is hidden.
    control<QCheckBox>(m_sub1, "chkAutoInst")->setChecked(true);
    runDialog(
        pageButton("bSvEdit"), [&] { box("eHOST")->clear(); }, &stayedOpen);
    QVERIFY(stayedOpen);
    QCOMPARE(m_prompts->messages(), QStringList { QStringLiteral("FTPホスト名を入力してください") });
    QCOMPARE(rowNames(), (QStringList { QStringLiteral("一"), QStringLiteral("二") }));
}

// --- Failures against real servers ----------------------------------------------------------

void ServerPageTest::wrongFtpPassword()
{
    const auto target = site("a");
    Typed typed = installing(*target, QStringLiteral("pw"));
    // Host and user are right, so the connection is made and just the login fails. Two messages
    // follow in this order: the reason given by the FTP server and then the general failure of the
    // installation.
    typed.ftpPassword = QStringLiteral("wrong");
    bool stayedOpen = false;
    registerTyped(typed, &stayedOpen);
    QVERIFY(stayedOpen);
    QCOMPARE(m_prompts->messages(),
        (QStringList {
            QStringLiteral("FTP接続に失敗しました\nユーザー名またはパスワードが受け付けられませんでした."),
            QStringLiteral("自動インストール失敗しました.") }));
    QCOMPARE(list()->topLevelItemCount(), 0);
    QVERIFY(!target->exists("index.php"));
    QCOMPARE(control<QLabel>(m_sub1, "lblIngFTP")->isVisible(), false);
}

void ServerPageTest::installationOverAnUntrustedPeerAsksFirst_data()
{
    // Kept as an int, so the enum need not be made known to Qt's type system for the column.
    QTest::addColumn<int>("transport");
    QTest::addColumn<QString>("portKey");
    QTest::addColumn<QString>("shown"); // in the question
    QTest::addColumn<bool>("yes");
    // Two answers for each of the two transports make four rows. The answer is part of the row's
    // name, so every row gets a name and a site of its own.
    for (const bool yes : { true, false }) {
        const char* answer = yes ? "yes" : "no";
        QTest::addRow("FTPS, certificate for another name, %s", answer)
            << static_cast<int>(net::FtpTransport::Ftps) << QStringLiteral("FTPS_OTHER_PORT")
            << QStringLiteral("sv1234.example-host.jp") << yes;
        QTest::addRow("SFTP, first contact, %s", answer)
            << static_cast<int>(net::FtpTransport::Sftp) << QStringLiteral("SFTP_PORT")
            << QStringLiteral("SHA256:") << yes;
    }
}

void ServerPageTest::installationOverAnUntrustedPeerAsksFirst()
{
    QFETCH(int, transport);
    QFETCH(QString, portKey);
    QFETCH(QString, shown);
    QFETCH(bool, yes);
    // Starts from the settings made by openWindows() and changes the port alone, so the short wait
    // and the test's own trust folder stay in force.
    registry::InstallerSettings installer = m_sub1->installerSettings();
    // at() throws if the sandbox does not provide this port, so a missing server ends the test
    // instead of leading it to another one.
    installer.port = std::stoi(env().values.at(portKey.toStdString()));
    m_sub1->setInstallerSettings(installer);
    const auto target = site("a");
    Typed typed = installing(*target, QStringLiteral("pw"));
    typed.transport = static_cast<net::FtpTransport>(transport);
    // The answer must be there before the dialog opens, because the question comes up in the
    // middle of the installation.
    m_prompts->answerQuestion(yes);

    bool stayedOpen = false;
    registerTyped(typed, &stayedOpen);
    // Asked once for the whole installation, and the question names what the user has to judge:
    // the name in the certificate or the fingerprint of the key.
    QCOMPARE(m_prompts->questions().size(), 1);
    QVERIFY2(m_prompts->questions().front().contains(shown), qPrintable(m_prompts->questions().front()));
    if (yes) {
        QCOMPARE(m_prompts->messages(), QStringList());
        QVERIFY(!stayedOpen);
        QVERIFY(target->exists("index.php"));
        QCOMPARE(m_main->serverEntries().at(0).transport, typed.transport);
    } else {
        QVERIFY(stayedOpen);
        // A No is reported as a failed connection, followed by the general failure. Nothing is
        // uploaded and no row is added.
        QCOMPARE(m_prompts->messages(),
            (QStringList {
                QStringLiteral("FTP接続に失敗しました\nホストの証明書またはホスト鍵が信頼されていません."),
                QStringLiteral("自動インストール失敗しました.") }));
        QVERIFY(!target->exists(".htaccess"));
        QCOMPARE(list()->topLevelItemCount(), 0);
    }
}

// After the failure message the user types on: nothing typed so far may be selected for erasing.
void ServerPageTest::focusAfterAFailedInstallationSelectsNothing()
{
    const auto target = site("a");
    Typed typed = installing(*target, QStringLiteral("pw"));
    typed.ftpPassword = QStringLiteral("wrong");
    QWidget* focusAfter = nullptr;
    QStringList selected;
    bool stayedOpen = false;
    runDialog(
        pageButton("bToroku"),
        [&] {
            fill(typed);
            // The focus is put on the button so that its place can be compared later. Qt moves the
            // focus on along the Tab order when the focused widget is disabled, and a line edit
            // entered that way has its whole text selected.
            control<QPushButton>(m_sub1, "SpeedButton4")->setFocus();
        },
        &stayedOpen,
        [&] {
            focusAfter = m_sub1->focusWidget();
            // Collects the names of the boxes with a selection, so a failure says which box it
            // was.
            for (QLineEdit* edit : m_sub1->findChildren<QLineEdit*>())
                if (edit->hasSelectedText())
                    selected << edit->objectName();
        });
    QVERIFY(stayedOpen);
    QCOMPARE(selected, QStringList());
    QCOMPARE(focusAfter, control<QPushButton>(m_sub1, "SpeedButton4"));
}

// Esc ends the dialog as "キャンセル" does, and only then.
void ServerPageTest::escapeIsCancel()
{
    bool closedByEscape = false;
    // runDialog() would press the register button, so this test drives the dialog itself. The
    // single shot runs in the dialog's event loop, as the click on the opener returns only after
    // closing.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(m_sub1->isVisible());
        // The boxes hold a complete input. If Esc worked like the register button, a message or a
        // row would be left behind.
        fill(plain(QStringLiteral("名前"), QStringLiteral("http://x.example/"), QStringLiteral("pw")));
        QTest::keyClick(box("eSvNM"), Qt::Key_Escape);
        closedByEscape = !m_sub1->isVisible();
        // Closes the dialog if Esc did not; otherwise the click on the opener would wait forever
        // instead of the test failing.
        if (!closedByEscape)
            m_sub1->reject();
    });
    QTest::mouseClick(pageButton("bToroku"), Qt::LeftButton);
    QVERIFY(closedByEscape);
    QCOMPARE(list()->topLevelItemCount(), 0);
    QCOMPARE(m_prompts->messages(), QStringList());
}

// A script folder that does not exist yet is offered for making; a Yes installs and registers.
void ServerPageTest::missingFtpFolder()
{
    const auto target = site("a");
    Typed typed = installing(*target, QStringLiteral("pw"));
    // Two levels, "new" and "s", are missing below the site's folder. The typed path ends without
    // a slash, while the question shows the folder with one.
    typed.ftpPath = QString::fromStdString("/public_html/" + target->name() + "/new/s");
    // The URL has to name the same new folder, because the scripts are checked there after the
    // upload.
    typed.url = QString::fromStdString(target->url() + "new/s/");
    m_prompts->answerQuestion(true);
    QVERIFY(registerTyped(typed));
    QCOMPARE(m_prompts->questions(),
        QStringList { registry::msg::makeFolderQuestion(
            QString::fromStdString("/public_html/" + target->name() + "/new/s/")) });
    QCOMPARE(m_prompts->messages(), QStringList());
    QVERIFY(target->exists("new/s/index.php"));
    QCOMPARE(rowNames(), QStringList { typed.name });
}

// A host that takes the connection and never speaks: "中止" ends the wait, the dialog stays open
// with everything as typed.
void ServerPageTest::silentFtpHostIsLeftByCancel()
{
    // Used here as a mere listener: it waits for a request and sends nothing on its own.
    testpeer::HttpPeer silent([](const testpeer::PeerRequest&, testpeer::PeerConnection&) {});
    registry::InstallerSettings installer = m_sub1->installerSettings();
    installer.port = silent.port();
    installer.timeout = std::chrono::seconds(300); // only the cancel can end it within the test
    m_sub1->setInstallerSettings(installer);
    const auto target = site("a");
    Typed typed = installing(*target, QStringLiteral("pw"));
    // In plain FTP the server speaks first, so the client waits for a greeting that does not come.
    typed.transport = net::FtpTransport::Plain;
    // Cancel shown starts as false and the mark afterwards as true, so both checks fail if their
    // callback did not run.
    bool cancelShown = false;
    bool markAfter = true;
    QString nameAfter;
    bool stayedOpen = false;
    runDialog(
        pageButton("bToroku"),
        [&] {
            fill(typed);
            // Runs inside the wait for the host's greeting.
            QTimer::singleShot(0, this, [&] {
                // Scheduled before the press and run inside the wait. The cancel button becomes
                // visible just for that time, so its showing is awaited before it is pressed.
                auto* cancel = control<QPushButton>(m_sub1, "bFtpCancel");
                QTRY_VERIFY(cancel->isVisible());
                cancelShown = cancel->text() == QStringLiteral("中止");
                // Input other than the cancel is still dropped during the wait.
                QTest::keyClicks(box("eSvNM"), QStringLiteral("x"));
                // The "x" typed before this must be lost, which the comparison of the name further
                // down proves. The click on this button has to get through all the same.
                QTest::mouseClick(cancel, Qt::LeftButton);
            });
        },
        &stayedOpen,
        [&] {
            // Read while the dialog is still open; after it is closed both would count as
            // invisible in any case.
            markAfter = control<QLabel>(m_sub1, "lblIngFTP")->isVisible()
                || control<QPushButton>(m_sub1, "bFtpCancel")->isVisible();
            nameAfter = box("eSvNM")->text();
        });
    QVERIFY(stayedOpen);
    QVERIFY(cancelShown);
    QVERIFY(!markAfter);
    QCOMPARE(nameAfter, typed.name);
    // A cancel gives the general failure alone, without the message about a failed connection that
    // a wrong password brings.
    QCOMPARE(m_prompts->messages(), QStringList { registry::msg::installFailed.toString() });
    QCOMPARE(list()->topLevelItemCount(), 0);
}

void ServerPageTest::scriptsThatDoNotAnswer()
{
    const auto empty = site("a"); // a folder without scripts: Apache answers 404
    bool stayedOpen = false;
    // There is no installation here, so the check of the scripts alone decides about the refusal.
    registerTyped(
        plain(QStringLiteral("空"), QString::fromStdString(empty->url()), QStringLiteral("pw")), &stayedOpen);
    QVERIFY(stayedOpen);
    QCOMPARE(m_prompts->messages(), QStringList { kNotRunning });
    QCOMPARE(list()->topLevelItemCount(), 0);
}

void ServerPageTest::installedButAnsweringElsewhereAddsNoRow()
{
    const auto installed = site("a");
    const auto elsewhere = site("b");
    Typed typed = installing(*installed, QStringLiteral("pw"));
    // The scripts go to one folder while the URL names another, empty one. The upload succeeds and
    // the check after it fails.
    typed.url = QString::fromStdString(elsewhere->url());
    bool stayedOpen = false;
    registerTyped(typed, &stayedOpen);
    QVERIFY(stayedOpen);
    QCOMPARE(m_prompts->messages(), QStringList { kNotRunning });
    // The uploaded files remain on the server although the registration is refused.
    QVERIFY(installed->exists("config.php"));
    QCOMPARE(list()->topLevelItemCount(), 0);
}

void ServerPageTest::checkButtonBothWays()
{
    const auto target = site("a");
    target->install("pw");
    // The second row points to a folder below the site that does not exist, so the same web server
    // gives one good and one bad answer.
    addRows({ row(QStringLiteral("動く"), QString::fromStdString(target->url())),
        row(QStringLiteral("動かない"), QString::fromStdString(target->url() + "missing/")) });

    selectRows({ 0 });
    // The check works on the selected row. Both results are gathered in one list, so their order
    // is compared as well.
    QTest::mouseClick(pageButton("bCheck"), Qt::LeftButton);
    selectRows({ 1 });
    QTest::mouseClick(pageButton("bCheck"), Qt::LeftButton);
    QCOMPARE(m_prompts->messages(),
        (QStringList { QStringLiteral("正常動作"),
            QStringLiteral("選択されたサーバー上の短縮スクリプトは動作していません...") }));
}

void ServerPageTest::checkHintsAtFtpsAndNeverAtAnUnverifiedHttps()
{
    const auto target = site("a");
    target->install("pw");
    const QString url = QString::fromStdString(target->url());
    auto server = [&](const char* portKey, net::FtpTransport transport) {
        ServerEntry entry = row(QString::fromLatin1(portKey), url);
        entry.ftpHost = QStringLiteral("127.0.0.1:%1").arg(QString::fromStdString(env().values.at(portKey)));
        entry.ftpUser = QString::fromStdString(env().ftpUser);
        entry.ftpPassword = QString::fromStdString(env().ftpPassword);
        entry.transport = transport;
        return entry;
    };
    // Each row checked alone; the URL may be shared here, as the rows never reach the file.
    struct Case
    {
        ServerEntry entry;
        QStringList messages;
    };
    const QString running = QStringLiteral("正常動作");
    // The hint belongs to a row on plain FTP whose server can do FTPS, even when the certificate
    // is for another name. It is absent when the server has no FTPS and when the row uses FTPS
    // already.
    const std::vector<Case> cases {
        { server("FTPS_PORT", net::FtpTransport::Plain), { running, registry::msg::ftpsHint.toString() } },
        { server("FTPS_OTHER_PORT", net::FtpTransport::Plain),
            { running, registry::msg::ftpsHint.toString() } },
        { server("FTP_PORT", net::FtpTransport::Plain), { running } },
        { server("FTPS_PORT", net::FtpTransport::Ftps), { running } },
    };
    for (const Case& c : cases) {
        // The list is emptied for each case, so row 0 is the one just added and the messages
        // belong to it alone.
        list()->clear();
        addRows({ c.entry });
        selectRows({ 0 });
        m_prompts->clear();
        QTest::mouseClick(pageButton("bCheck"), Qt::LeftButton);
        QCOMPARE(m_prompts->messages(), c.messages);
        QVERIFY2(m_prompts->questions().isEmpty(), "the web server answers no HTTPS: nothing to offer");
    }

    // Scripts that answer over HTTPS with a certificate no one vouches for are never offered:
    // the request ends in the handshake.
    testpeer::HttpPeer https([](const testpeer::PeerRequest&,
                                 testpeer::PeerConnection& c) { c.send(testpeer::answer(200, ">running<")); },
        testpeer::PeerTransport::Tls);
    list()->clear();
    addRows({ row(QStringLiteral("自己署名"), QStringLiteral("http://127.0.0.1:%1/").arg(https.port())) });
    selectRows({ 0 });
    m_prompts->clear();
    QTest::mouseClick(pageButton("bCheck"), Qt::LeftButton);
    QVERIFY(m_prompts->questions().isEmpty());
    QVERIFY(https.requests().empty());
}

void ServerPageTest::preconditionsOfEditCheckAndDelete_data()
{
    QTest::addColumn<QString>("button");
    // The three buttons share the same two preconditions, so one test runs for each of them.
    for (const char* name : { "bSvEdit", "bCheck", "bSvDel" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void ServerPageTest::preconditionsOfEditCheckAndDelete()
{
    QFETCH(QString, button);
    QPushButton* pressed = pageButton(button.toLatin1().constData());
    // Pressed twice with a change in between: first with an empty list, then with one row and no
    // selection. The two messages must come in this order, and neither press may ask a question,
    // open the dialog or remove the row.
    QTest::mouseClick(pressed, Qt::LeftButton);
    addRows({ row(QStringLiteral("一"), QStringLiteral("http://127.0.0.1:1/")) });
    list()->clearSelection();
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(m_prompts->messages(),
        (QStringList {
            QStringLiteral("サーバーが一件も登録されていません."), QStringLiteral("選択されていません.") }));
    QCOMPARE(m_prompts->questions(), QStringList());
    QVERIFY(!m_sub1->isVisible());
    QCOMPARE(list()->topLevelItemCount(), 1);
}

void ServerPageTest::serverThatNeverAnswersHoldsOnlyForTheTimeOut()
{
    // The pause is far longer than the two seconds that the program is set to wait, so the wait
    // must be ended by the program and not by the peer.
    testpeer::HttpPeer silent(
        [](const testpeer::PeerRequest&, testpeer::PeerConnection& connection) { connection.pause(60000); });
    addRows({ row(QStringLiteral("無言"), QString::fromStdString(silent.url("/s/"))) });
    selectRows({ 0 });

    // The window keeps running its timers and repainting while the check waits.
    int ticks = 0;
    int paints = 0;
    // A filter that counts the paint events. It returns false, so each event still goes on to the
    // widget and the painting takes place as usual.
    struct PaintCounter : QObject
    {
        int& count;
        explicit PaintCounter(int& c)
            : count(c)
        { }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } counter(paints);
    // A list view paints its rows on its viewport, so the events are to be seen there and not at
    // the list itself.
    QWidget* painted = list()->viewport();
    painted->installEventFilter(&counter);
    QTimer ticker;
    ticker.setInterval(20);
    connect(&ticker, &QTimer::timeout, this, [&] {
        ++ticks;
        // Asks for a repaint, which happens later from the event loop. Paints are therefore
        // counted only if the loop keeps running during the check.
        painted->update();
    });
    ticker.start();

    QElapsedTimer clock;
    clock.start();
    // The click returns when the check is over, so the clock around it gives the time for which
    // the check held.
    QTest::mouseClick(pageButton("bCheck"), Qt::LeftButton);
    const qint64 held = clock.elapsed();
    ticker.stop();
    painted->removeEventFilter(&counter);

    QCOMPARE(m_prompts->messages(),
        QStringList { QStringLiteral("選択されたサーバー上の短縮スクリプトは動作していません...") });
    // The limits leave room for slow machines. The wait is set to 2000 ms and 1500 are asked for;
    // a tick every 20 ms could give about 100 and 10 are asked for; several updates can end in one
    // paint, so 5 paints suffice.
    QVERIFY2(held >= 1500, qPrintable(QStringLiteral("ended after %1 ms, before the time-out").arg(held)));
    QVERIFY2(ticks >= 10, qPrintable(QStringLiteral("%1 timer ticks").arg(ticks)));
    QVERIFY2(paints >= 5, qPrintable(QStringLiteral("%1 paints").arg(paints)));
}

// --- Delete, move, export -------------------------------------------------------------------

void ServerPageTest::deleteAsksAndRemovesOnlyTheUpperSelectedRow()
{
    addRows({ row(QStringLiteral("一"), QStringLiteral("http://a/")),
        row(QStringLiteral("二"), QStringLiteral("http://b/")),
        row(QStringLiteral("三"), QStringLiteral("http://c/")) });
    // Selected from the bottom up on purpose: the row removed is the upper one in the list, not
    // the one selected first.
    selectRows({ 2, 1 });

    m_prompts->answerQuestion(false);
    QTest::mouseClick(pageButton("bSvDel"), Qt::LeftButton);
    QCOMPARE(rowNames().size(), 3);

    m_prompts->answerQuestion(true);
    QTest::mouseClick(pageButton("bSvDel"), Qt::LeftButton);
    QCOMPARE(rowNames(), (QStringList { QStringLiteral("一"), QStringLiteral("三") }));
    const QString question
        = QStringLiteral("削除しても宜しいですか?\nサーバー上の短縮スクリプトは削除されません.");
    // One question for each press, also for the press answered with No.
    QCOMPARE(m_prompts->questions(), (QStringList { question, question }));
    QCOMPARE(m_prompts->records().front().caption, QStringLiteral("情報"));
    QCOMPARE(selector()->count(), 2);
    // The file changes at the next save, not now.
    QVERIFY(!QFileInfo::exists(m_program->workPath(QStringLiteral("data/server.lst"))));
}

void ServerPageTest::deleteKeepsTheSelectorPosition_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("expected");
    // The selector keeps its index if that still exists among the two servers left, and goes to 0
    // otherwise. Index 2 is gone after any deletion.
    QTest::newRow("third selected, first deleted") << 2 << 0 << 0;
    QTest::newRow("third selected, second deleted") << 2 << 1 << 0;
    QTest::newRow("third selected, third deleted") << 2 << 2 << 0;
    QTest::newRow("first selected, third deleted") << 0 << 2 << 0;
    // Index 1 stays 1, although it meant "二" before and means "三" after the first row is gone: the
    // position is kept, not the server.
    QTest::newRow("second selected, first deleted") << 1 << 0 << 1;
}

void ServerPageTest::deleteKeepsTheSelectorPosition()
{
    QFETCH(int, selected);
    QFETCH(int, deleted);
    QFETCH(int, expected);
    addRows({ row(QStringLiteral("一"), QStringLiteral("http://a/")),
        row(QStringLiteral("二"), QStringLiteral("http://b/")),
        row(QStringLiteral("三"), QStringLiteral("http://c/")) });
    // Set before the data row is added, so this change of server, a real one, comes too early to
    // affect it.
    selector()->setCurrentIndex(selected);
    // A downloaded list on the data page: rebuilding the selector is no change of server.
    datalist::KanriModel& kanri = test_support::kanriRows(*m_main);
    test_support::addKanriRow(*m_main, QStringLiteral("http://short/abc"));

    selectRows({ deleted });
    m_prompts->answerQuestion(true);
    QTest::mouseClick(pageButton("bSvDel"), Qt::LeftButton);
    QCOMPARE(selector()->count(), 2);
    QCOMPARE(selector()->currentIndex(), expected);
    // The row on the data page must survive: a selector that is emptied and filled again may not
    // look like the user choosing another server.
    QCOMPARE(kanri.count(), 1);
}

void ServerPageTest::moveUpWrapsAndMoveDownStops()
{
    addRows({ row(QStringLiteral("一"), QStringLiteral("http://a/")),
        row(QStringLiteral("二"), QStringLiteral("http://b/")),
        row(QStringLiteral("三"), QStringLiteral("http://c/")) });
    // A copy taken before any move, to compare a whole entry with later and not just its name.
    const std::vector<ServerEntry> before = m_main->serverEntries();

    // Nothing selected: nothing moves, nothing is said.
    list()->clearSelection();
    QTest::mouseClick(pageButton("bUP"), Qt::LeftButton);
    QTest::mouseClick(pageButton("bDOWN"), Qt::LeftButton);
    QCOMPARE(rowNames(), (QStringList { QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三") }));

    // Up from the top goes to the end: 一二三 becomes 二三一.
    selectRows({ 0 });
    QTest::mouseClick(pageButton("bUP"), Qt::LeftButton);
    QCOMPARE(rowNames(), (QStringList { QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("一") }));
    // The whole row moved, and it is the only one selected, so it moves on with the next press.
    QVERIFY(m_main->serverEntries()[2] == before[0]);
    QCOMPARE(list()->selectedItems().size(), 1);
    QCOMPARE(list()->indexOfTopLevelItem(list()->selectedItems().front()), 2);

    // Down at the end does nothing, unlike up at the top.
    QTest::mouseClick(pageButton("bDOWN"), Qt::LeftButton);
    QCOMPARE(rowNames(), (QStringList { QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("一") }));

    // Two presses take the last row back to the top, 二三一 to 二一三 to 一二三, without selecting it
    // again.
    QTest::mouseClick(pageButton("bUP"), Qt::LeftButton);
    QTest::mouseClick(pageButton("bUP"), Qt::LeftButton);
    QCOMPARE(rowNames(), (QStringList { QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三") }));
    QTest::mouseClick(pageButton("bDOWN"), Qt::LeftButton);
    QCOMPARE(rowNames(), (QStringList { QStringLiteral("二"), QStringLiteral("一"), QStringLiteral("三") }));

    // The selector has to follow each move, so its texts are compared with the rows at the end.
    QStringList items;
    for (int i = 0; i < selector()->count(); ++i)
        items << selector()->itemText(i);
    QCOMPARE(items, rowNames());
    QCOMPARE(m_prompts->messages(), QStringList());
}

void ServerPageTest::moveKeepsTheSelectorPosition()
{
    addRows({ row(QStringLiteral("一"), QStringLiteral("http://a/")),
        row(QStringLiteral("二"), QStringLiteral("http://b/")),
        row(QStringLiteral("三"), QStringLiteral("http://c/")) });
    // The position counts here as well: "二" moves up to the top, the selector stays at 1 and now
    // shows "一".
    selector()->setCurrentIndex(1);
    selectRows({ 1 });
    QTest::mouseClick(pageButton("bUP"), Qt::LeftButton);
    QCOMPARE(selector()->currentIndex(), 1);
    QCOMPARE(selector()->currentText(), QStringLiteral("一"));
}

void ServerPageTest::passwordBoxesMaskWithStars()
{
    // The whole list is compared, so a box missing from it or an extra one fails the test.
    QCOMPARE(test_support::passwordBoxesShownMasked(*m_sub1),
        (QStringList { QStringLiteral("ePASS"), QStringLiteral("ePhpPass") }));
}

void ServerPageTest::exportWritesEmptyPasswords()
{
    // A comma and quotes in the names and in a user name: the fields can be read back correctly
    // only if they were quoted when written.
    addRows({ ServerEntry { QStringLiteral("東京,大阪"), QStringLiteral("http://a/"), QStringLiteral("auth1"),
                  QStringLiteral("h1"), QStringLiteral("u1"), QStringLiteral("ftp1"),
                  QStringLiteral("/p1/") },
        ServerEntry { QStringLiteral("引用\"符\""), QStringLiteral("http://b/"), QStringLiteral("auth2"),
            QStringLiteral("h2"), QStringLiteral("u\"2"), QStringLiteral("ftp2"), QStringLiteral("/p2/") } });
    const QString path = m_program->workPath(QStringLiteral("out/list.csv"));
    // The answer is set before the press, because the file dialog comes up during it.
    m_prompts->answerSaveFile(path);
    QTest::mouseClick(pageButton("bOut"), Qt::LeftButton);
    QCOMPARE(m_prompts->messages(), QStringList());
    QCOMPARE(m_main->statusBar()->currentMessage(),
        QDir::toNativeSeparators(path) + QStringLiteral(" に保存しました."));

    // The first record is the request for the file. It shows what was proposed to the user: a name
    // without ending, the ending as default, and a question before overwriting.
    const RecordingPrompts::Record& dialog = m_prompts->records().front();
    QCOMPARE(dialog.kind, RecordingPrompts::Kind::SaveFile);
    QCOMPARE(dialog.file.fileName, QStringLiteral("短縮サーバーリスト"));
    QCOMPARE(dialog.file.defaultSuffix, QStringLiteral("csv"));
    QVERIFY(dialog.file.confirmOverwrite);
    QVERIFY(dialog.file.filter.contains(QStringLiteral("*.csv")));
    QVERIFY(dialog.file.kind == prompts::FileKind::ServerList);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting at "\n" leaves the "\r" at the end of each line, which is checked and cut off
    // below. No field holds a line break, so each part is one server.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 3); // two lines and the empty rest after the last line end
    QVERIFY(lines[2].isEmpty());
    const std::vector<ServerEntry> entries = m_main->serverEntries();
    for (int i = 0; i < 2; ++i) {
        QVERIFY(lines[i].endsWith('\r'));
        const std::string line = lines[i].chopped(1).toStdString();
        // The fields count from 1: name, URL, script password, host, user, FTP password, path.
        // Fields 3 and 6, the passwords, stay in place but are empty, so the others keep their
        // positions.
        QCOMPARE(codepage::fromCp932(text::CsvField(line, 1)), entries[i].name);
        QCOMPARE(codepage::fromCp932(text::CsvField(line, 2)), entries[i].scriptUrl);
        QCOMPARE(codepage::fromCp932(text::CsvField(line, 3)), QString());
        QCOMPARE(codepage::fromCp932(text::CsvField(line, 5)), entries[i].ftpUser);
        QCOMPARE(codepage::fromCp932(text::CsvField(line, 6)), QString());
        QCOMPARE(codepage::fromCp932(text::CsvField(line, 7)), entries[i].ftpPath);
    }
}

void ServerPageTest::exportOfAnEmptyListAndCancel()
{
    const QString path = m_program->workPath(QStringLiteral("empty.csv"));
    // No file name stands for a cancelled dialog: nothing may be written and nothing said.
    m_prompts->answerSaveFile(std::nullopt);
    QTest::mouseClick(pageButton("bOut"), Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(path));

    // An empty list is no error: the export makes a file of zero bytes, without a header line and
    // without a message.
    m_prompts->answerSaveFile(path);
    QTest::mouseClick(pageButton("bOut"), Qt::LeftButton);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(m_prompts->messages(), QStringList());
}

// The include of the .moc file after this function is needed because the class with Q_OBJECT is
// declared in this source file and not in a header; without it the class would lack its
// meta-object code and not link.
int main(int argc, char* argv[])
{
    return test_support::runIsolated<ServerPageTest>(argc, argv);
}

#include "server_page_gui_test.moc"
