// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The dialog "短縮URL同時生成(３種類)", opened by the main window's button against the scripts on the
// local test host: the three result boxes, the server's entries and what is never sent.

#include "shortening/rules/messages.h"
#include "tests/shortening/shortening_window.h"
#include "tests/support/kanri_list.h"
#include "tests/support/sandbox_test_case.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTreeWidget>

#include <set>

using namespace shortening_test;
namespace msg = shortening::msg;

namespace {

// Drives the dialog through its real widgets, found by object name, and then compares three
// places: its boxes, the recorded prompts and the data list on the test host. Each test opens a
// ShorteningWindow with a script folder of its own, so stored rows and log lines come from that
// test alone. Input goes in and results are read inside withModalDialog, while the dialog's own
// event loop runs. The dialog object lives as long as the window, so its boxes can still be read
// after it has closed.
const QString kTarget = QStringLiteral("http://example.com/book?id=3&ref=x");

// What is typed for one set; a set left as {} wishes no short string and has no memo.
struct SetInput
{
    QString tinyString;
    QString memo;
};

// Opens the dialog, fills it, presses "短縮" and hands the three result boxes' texts back.
QStringList shortenThree(ShorteningWindow& w, const QString& orgUrl, const std::array<SetInput, 3>& sets)
{
    QStringList results;
    // The button's click returns only after the modal dialog has closed, so the work is handed
    // over as a function that fills results by reference.
    const bool opened = withModalDialog(w, w.douji(), "SpeedButton11", [&] {
        TfrmDouji& dialog = w.douji();
        control<QLineEdit>(dialog, "eOrgURL")->setText(orgUrl);
        for (int k = 0; k < 3; ++k) {
            // The boxes of set k carry the number k + 1 in their names: eTinyString1 to
            // eTinyString3.
            const QByteArray n = QByteArray::number(k + 1);
            control<QLineEdit>(dialog, ("eTinyString" + n).constData())
                ->setText(sets[std::size_t(k)].tinyString);
            control<QLineEdit>(dialog, ("eBiko" + n).constData())->setText(sets[std::size_t(k)].memo);
        }
        // The click is delivered directly and the boxes are read right after it, so the requests
        // must be finished when the button's handler returns.
        QTest::mouseClick(control<QAbstractButton>(dialog, "bShortn"), Qt::LeftButton);
        for (const char* box : { "eTinyURL1", "eTinyURL2", "eTinyURL3" })
            results << control<QLineEdit>(dialog, box)->text();
    });
    // The list is then empty instead of holding three empty texts, so a comparison with three
    // results still fails.
    if (!opened)
        qWarning("the button did not open the dialog");
    return results;
}

// Finds rows by column 1, the short string; the tests also read column 0 as the target, 2 as the
// memo and 5 as the category. All matches are returned, so that a string stored twice shows as a
// size of 2. A data list that does not exist counts as one without rows.
std::vector<std::vector<std::string>> rowsOf(const ShorteningWindow& w, const std::string& shortString)
{
    std::vector<std::vector<std::string>> found;
    for (auto& row : dataListRows(w.dataList().value_or(std::string())))
        if (row.size() > 1 && row[1] == shortString)
            found.push_back(row);
    return found;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data only fills the table for the
// test of the same name.
class ThreeWayDialogTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:

    void threeEmptyStringsGiveThreeShortUrlsOfOneTarget();
    void usedStringsShowInTheirBoxAndTheOtherSetsGoOn_data();
    void usedStringsShowInTheirBoxAndTheOtherSetsGoOn();
    void refusalsBeforeAnyRequest_data();
    void refusalsBeforeAnyRequest();
    void failuresOfTheRequests_data();
    void failuresOfTheRequests();
    void contentsStayBetweenOpeningsAndCategoriesFollowTheMainWindow();
};

// Sets 1 and 2 leave the short string to the server, while set 3 wishes "mine3" with spaces around
// it. Each result must lead back to exactly one stored row with the target and its own memo.
void ThreeWayDialogTest::threeEmptyStringsGiveThreeShortUrlsOfOneTarget()
{
    ShorteningWindow w(env(), "douji");
    // One row is put in before the dialog opens, so the count of 1 further down proves that the
    // dialog added none.
    test_support::addKanriRow(w.window(), QStringLiteral("http://old/x"));

    const QStringList results = shortenThree(w, kTarget,
        { SetInput { {}, QStringLiteral("一つ目") }, SetInput { {}, QStringLiteral("二つ目") },
            SetInput { QStringLiteral("  mine3 "), QStringLiteral("三つ目") } });

    QCOMPARE(w.prompts().messages(), QStringList());
    const QString site = QString::fromStdString(w.site().url());
    std::set<QString> shortStrings;
    const QStringList memos { QStringLiteral("一つ目"), QStringLiteral("二つ目"), QStringLiteral("三つ目") };
    for (int k = 0; k < 3; ++k) {
        QVERIFY2(results[k].startsWith(site), qPrintable(results[k]));
        // The short string is what follows the site's URL in the result; for the third set that
        // leaves "mine3".
        const QString shortString = results[k].mid(site.size());
        shortStrings.insert(shortString);
        const auto rows = rowsOf(w, shortString.toStdString());
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(rows[0][0]), kTarget);
        QCOMPARE(QString::fromStdString(rows[0][2]), memos[k]);
        QCOMPARE(QString::fromStdString(rows[0][5]), QStringLiteral("未選択"));
    }
    // A set keeps equal strings once, so a size of 3 means that all three differ.
    QCOMPARE(shortStrings.size(), std::size_t(3));
    QCOMPARE(results[2], site + QStringLiteral("mine3"));
    // The short strings stay after a success, trimmed; the main window's list is left alone.
    QCOMPARE(control<QLineEdit>(w.douji(), "eTinyString3")->text(), QStringLiteral("mine3"));
    QCOMPARE(test_support::kanriRows(w.window()).count(), 1);

    // Each copy button copies its own box.
    for (int k = 0; k < 3; ++k) {
        // Clipboard and status bar are reset in each round, otherwise the text or note left by the
        // button before could pass for this one's.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w.window().statusBar()->clearMessage();
        QTest::mouseClick(
            control<QAbstractButton>(w.douji(), ("bCopy" + QByteArray::number(k + 1)).constData()),
            Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), results[k]);
        // The note shows in the main window behind the dialog.
        QCOMPARE(w.window().statusBar()->currentMessage(), QStringLiteral("クリップボードにコピーしました."));
    }
}

// Both lists have one entry per set. In expected, an empty entry accepts any short string the
// server gives, "used" stands for the message in the result box, and any other text must be the
// exact short string.
void ThreeWayDialogTest::usedStringsShowInTheirBoxAndTheOtherSetsGoOn_data()
{
    QTest::addColumn<QStringList>("wished");
    QTest::addColumn<QStringList>("expected"); // short string, or "used"
    QTest::newRow("set 2 with a used string")
        << QStringList { {}, QStringLiteral("taken1"), {} } << QStringList { {}, QStringLiteral("used"), {} };
    // The sets are sent in order, so set 1 gets "twin1" and set 3 finds it taken by the same
    // press.
    QTest::newRow("two sets with the same wish") << QStringList { QStringLiteral("twin1"), {},
        QStringLiteral("twin1") } << QStringList { QStringLiteral("twin1"), {}, QStringLiteral("used") };
}

void ThreeWayDialogTest::usedStringsShowInTheirBoxAndTheOtherSetsGoOn()
{
    QFETCH(QStringList, wished);
    QFETCH(QStringList, expected);
    ShorteningWindow w(env(), "douji-used");
    // Takes "taken1" for another target through the main window; the last check needs this row.
    w.shorten(QStringLiteral("http://example.com/first"), QStringLiteral("taken1"));
    QCOMPARE(w.prompts().messages(), QStringList());

    const QStringList results = shortenThree(
        w, kTarget, { SetInput { wished[0], {} }, SetInput { wished[1], {} }, SetInput { wished[2], {} } });

    QCOMPARE(w.prompts().messages(), QStringList());
    const QString site = QString::fromStdString(w.site().url());
    for (int k = 0; k < 3; ++k) {
        if (expected[k] == QLatin1String("used")) {
            // The refusal is written to the result box of its set, without a prompt, and the loop
            // goes on to check the other sets.
            QCOMPARE(results[k], msg::usedString.toString());
        } else {
            QVERIFY2(results[k].startsWith(site), qPrintable(results[k]));
            if (!expected[k].isEmpty())
                QCOMPARE(results[k], site + expected[k]);
            const auto rows = rowsOf(w, results[k].mid(site.size()).toStdString());
            QCOMPARE(rows.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(rows[0][0]), kTarget);
        }
    }
    // The row must still hold the first target: a refused wish may not overwrite it. With no such
    // row, at(0) throws.
    QCOMPARE(
        QString::fromStdString(rowsOf(w, "taken1").at(0)[0]), QStringLiteral("http://example.com/first"));
}

// Covers the checks made before anything is sent. The column focus names the box that gets the
// focus, empty meaning that it stays on the pressed button; wishedAfter holds the three short
// strings as they stand after the refusal.
void ThreeWayDialogTest::refusalsBeforeAnyRequest_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("orgUrl");
    QTest::addColumn<QStringList>("wished");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("wishedAfter");

    // The spaces in " ab1 " show how far the press came: the rows that expect this list unchanged
    // are refused before trimming begins.
    const QStringList valid { QStringLiteral(" ab1 "), QStringLiteral("cd2"), {} };
    QTest::newRow("no server registered")
        << false << false << kTarget << valid << msg::noServer.toString() << QString() << valid;
    QTest::newRow("no server selected")
        << true << false << kTarget << valid << msg::serverNotSelected.toString() << QString() << valid;
    QTest::newRow("URL without http") << true << true << QStringLiteral("example.com") << valid
                                      << msg::noOrgUrl.toString() << QStringLiteral("eOrgURL") << valid;
    // Trimming goes set by set up to the refused one, so " ab1 " becomes "ab1" and " Ab " becomes
    // "Ab" before the message appears.
    QTest::newRow("invalid string in set 3, 1 and 2 valid")
        << true << true << kTarget
        << QStringList { QStringLiteral(" ab1 "), QStringLiteral("cd2"), QStringLiteral(" Ab ") }
        << msg::badTinyString.toString() << QStringLiteral("eTinyString3")
        << QStringList { QStringLiteral("ab1"), QStringLiteral("cd2"), QStringLiteral("Ab") };
    QTest::newRow("invalid string in set 1: the later sets are not trimmed")
        << true << true << kTarget << QStringList { QStringLiteral("ａ"), QStringLiteral(" cd2 "), {} }
        << msg::badTinyString.toString() << QStringLiteral("eTinyString1")
        << QStringList { QStringLiteral("ａ"), QStringLiteral(" cd2 "), {} };
}

void ThreeWayDialogTest::refusalsBeforeAnyRequest()
{
    QFETCH(bool, registered);
    QFETCH(bool, selected);
    QFETCH(QString, orgUrl);
    QFETCH(QStringList, wished);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QStringList, wishedAfter);
    ShorteningWindow w(
        env(), "douji-local", registered ? ShorteningWindow::Servers::Site : ShorteningWindow::Servers::None);
    // An index of -1 leaves the combo box without a choice, although a server may be registered.
    if (!selected)
        w.find<QComboBox>("cboSelectSV")->setCurrentIndex(-1);
    // Counted before the press, so that only requests caused by it could change the number.
    const std::size_t logBefore = w.accessLogLinesOfSite().size();
    QString focused;
    QStringList wishedSeen;

    const bool opened = withModalDialog(w, w.douji(), "SpeedButton11", [&] {
        TfrmDouji& dialog = w.douji();
        control<QLineEdit>(dialog, "eOrgURL")->setText(orgUrl);
        // An old result is put in to see that even a refused press clears the boxes.
        control<QLineEdit>(dialog, "eTinyURL2")->setText(QStringLiteral("http://old/"));
        for (int k = 0; k < 3; ++k)
            control<QLineEdit>(dialog, ("eTinyString" + QByteArray::number(k + 1)).constData())
                ->setText(wished[k]);
        QTest::mouseClick(control<QAbstractButton>(dialog, "bShortn"), Qt::LeftButton);
        // Read while the dialog is still open, as closing it may move the focus.
        focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        for (int k = 0; k < 3; ++k)
            wishedSeen << control<QLineEdit>(dialog, ("eTinyString" + QByteArray::number(k + 1)).constData())
                              ->text();
        // Inside the lambda a failed QCOMPARE leaves only the lambda; Qt Test still records the
        // failure for the test.
        QCOMPARE(control<QLineEdit>(dialog, "eTinyURL2")->text(), QString());
    });

    QVERIFY(opened);
    QCOMPARE(w.prompts().messages(), QStringList { message });
    QCOMPARE(focused, focus.isEmpty() ? QStringLiteral("bShortn") : focus);
    QCOMPARE(wishedSeen, wishedAfter);
    // Stricter than finding no rows: there must be no data list at all.
    QCOMPARE(w.dataList(), std::nullopt);
    QCOMPARE(w.accessLogLinesOfSite().size(), logBefore);
}

void ThreeWayDialogTest::failuresOfTheRequests_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("orgUrl");
    QTest::addColumn<QStringList>("messages");
    const QString good = QString::fromStdString(kScriptPassword);
    QTest::newRow("wrong password") << QStringLiteral("wrong") << kTarget
                                    << QStringList { msg::loginError.toString() };
    // Each set is refused on its own and the next one is still sent.
    QTest::newRow("the server refuses the URL")
        << good << QStringLiteral("xhttp://example.com/")
        << QStringList { msg::shortenError.toString(), msg::shortenError.toString(),
               msg::shortenError.toString() };
    // Not posted at all, which counts as a failed post: the later sets are not sent.
    QTest::newRow("a URL that neither Shift-JIS nor a browser form can write")
        << good << QStringLiteral("http://a b😀.example/") << QStringList { msg::shortenError.toString() };
}

void ThreeWayDialogTest::failuresOfTheRequests()
{
    QFETCH(QString, password);
    QFETCH(QString, orgUrl);
    QFETCH(QStringList, messages);
    // The entry is taken by value, so the wrong password goes into the registered copy while the
    // scripts stay installed for kScriptPassword.
    ShorteningWindow w(env(), "douji-fail", [&](ServerEntry server) {
        server.authPassword = password;
        return std::vector<ServerEntry> { server };
    });

    // The empty braces make three sets without wishes or memos.
    const QStringList results = shortenThree(w, orgUrl, {});

    QCOMPARE(w.prompts().messages(), messages);
    QCOMPARE(results, QStringList({ {}, {}, {} }));
    // Passes both for a missing data list and for one without rows.
    QCOMPARE(dataListRows(w.dataList().value_or(std::string())).size(), std::size_t(0));
}

// Opens the same dialog several times and changes the main window's categories in between. Texts
// and choices have to survive closing, while the category lists are brought up to date at each
// opening.
void ThreeWayDialogTest::contentsStayBetweenOpeningsAndCategoriesFollowTheMainWindow()
{
    ShorteningWindow w(env(), "douji-keep");
    TfrmDouji& dialog = w.douji();
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("短縮URL同時生成(３種類)"));
    // The answer must be ready before the click, because the button's handler asks for the name at
    // once.
    w.prompts().answerInput(QStringLiteral("後から追加"));
    QTest::mouseClick(w.find<QAbstractButton>("SpeedButton2"), Qt::LeftButton);
    // The entry "未選択" and the new category.
    QCOMPARE(w.find<QComboBox>("cboCate")->count(), 2);

    // Only set 1 is given; the other two elements of the array are filled with empty sets.
    const QStringList first
        = shortenThree(w, kTarget, { SetInput { QStringLiteral("keep1"), QStringLiteral("memo") } });
    QVERIFY(withModalDialog(w, dialog, "SpeedButton11",
        [&] { QTest::mouseClick(control<QAbstractButton>(dialog, "bClose"), Qt::LeftButton); }));
    QVERIFY(!dialog.isVisible());

    QStringList again;
    QStringList categories;
    QVERIFY(withModalDialog(w, dialog, "SpeedButton11", [&] {
        for (const char* box : { "eOrgURL", "eTinyString1", "eBiko1", "eTinyURL1", "eTinyURL2" })
            again << control<QLineEdit>(dialog, box)->text();
        auto* cboCate2 = control<QComboBox>(dialog, "cboCate2");
        for (int i = 0; i < cboCate2->count(); ++i)
            categories << cboCate2->itemText(i);
        // The current choice is added behind the items, so the expected list ends with "未選択" a
        // second time.
        categories << cboCate2->currentText();
    }));
    QCOMPARE(
        again, QStringList({ kTarget, QStringLiteral("keep1"), QStringLiteral("memo"), first[0], first[1] }));
    // The category added after the start is there at the next opening.
    QCOMPARE(categories,
        QStringList({ QStringLiteral("未選択"), QStringLiteral("後から追加"), QStringLiteral("未選択") }));

    // A set's choice stays while its name is there; another category added meanwhile shows too.
    QVERIFY(withModalDialog(w, dialog, "SpeedButton11", [&] {
        // Index 1 is "後から追加", as the list just compared shows.
        control<QComboBox>(dialog, "cboCate2")->setCurrentIndex(1);
        QTest::mouseClick(control<QAbstractButton>(dialog, "bClose"), Qt::LeftButton);
    }));
    w.prompts().answerInput(QStringLiteral("三つ目"));
    QTest::mouseClick(w.find<QAbstractButton>("SpeedButton2"), Qt::LeftButton);
    QVERIFY(withModalDialog(w, dialog, "SpeedButton11", [&] {
        auto* cboCate2 = control<QComboBox>(dialog, "cboCate2");
        QCOMPARE(cboCate2->count(), 3);
        // The choice made in set 2 is kept by name, and set 1 has not followed it.
        QCOMPARE(cboCate2->currentText(), QStringLiteral("後から追加"));
        QCOMPARE(control<QComboBox>(dialog, "cboCate1")->currentText(), QStringLiteral("未選択"));
        QCOMPARE(control<QLineEdit>(dialog, "eTinyString1")->text(), QStringLiteral("keep1"));
    }));
}

int main(int argc, char* argv[])
{
    // With "--part 1/2" this runs the first, third and fifth test; the _data slots are not
    // counted.
    return runIsolated<ThreeWayDialogTest>(argc, argv);
}

#include "three_way_dialog_test.moc"
