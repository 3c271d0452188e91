// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The page "短縮処理" through the real main window against the scripts on the local test host:
// what the user sees, and what the server stored.

#include "core/main_window/tabs/shorten_tab.h"
#include "core/settings/settings_store.h"
#include "shortening/rules/messages.h"
#include "shortening/tag_disclosure_setting.h"
#include "tests/shortening/shortening_window.h"
#include "tests/support/kanri_list.h"
#include "tests/support/sandbox_test_case.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>

using namespace shortening_test;
namespace msg = shortening::msg;

namespace {

// Each test slot builds a ShorteningWindow of its own, works its widgets by object name and then
// compares the boxes, the recorded prompts and, where a server takes part, its data list or access
// log. Slots ending in _data fill the table of rows for the slot of the same name. anchor and
// image spell out the expected tags; fillResultBoxes runs before a click and
// expectResultBoxesEmpty after it, as a pair. The target has an escaped slash, a plus sign and a
// fragment, so that any re-encoding on the way shows.
const QString kTarget = QStringLiteral("http://example.com/item?id=12&ref=a%2Fb+c#top");

// The memo goes in exactly as given, markup and quotes included, because the link text is expected
// unescaped; image differs in this.
QString anchor(const QString& url, const QString& memo, bool blank)
{
    return QStringLiteral("<a href=\"") + url
        + (blank ? QStringLiteral("\" target=\"_blank\">") : QStringLiteral("\">")) + memo
        + QStringLiteral("</a>");
}

// The memo stands inside the alt attribute here, so it is escaped: a "quoted" memo gives
// &quot;quoted&quot;. toHtmlEscaped leaves a single quote as it is, which does no harm between
// double quotes.
QString image(const QString& url, const QString& memo, bool blank)
{
    return QStringLiteral("<a href=\"") + url
        + (blank ? QStringLiteral("\" target=\"_blank\"><img src=\"\" border=\"0\" alt=\"")
                 : QStringLiteral("\"><img src=\"\" border=\"0\" alt=\""))
        + memo.toHtmlEscaped() + QStringLiteral("\"></a>");
}

// The rows of the data list whose short string is that one.
std::vector<std::vector<std::string>> rowsOf(const ShorteningWindow& w, const std::string& shortString)
{
    // A missing data list is read as an empty text, so a caller gets its rows by count and need
    // not tell the two cases apart. The size check comes first because row[1] must exist before it
    // is compared.
    std::vector<std::vector<std::string>> found;
    for (auto& row : dataListRows(w.dataList().value_or(std::string())))
        if (row.size() > 1 && row[1] == shortString)
            found.push_back(row);
    return found;
}

// Leaves something in every box that a click must empty, and a row in the data list view.
// Types the text key by key, as an input method hands over its characters.
void typeText(QWidget* box, const QString& text)
{
    // The loop goes by UTF-16 units, so a character outside the basic plane would arrive as two
    // separate key presses. The key code is unknown on purpose: the box has to take the character
    // from the text of the event.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Puts old values into all four places, so that finding them empty later proves that the click
// emptied them. Call it right before the click under test, since a successful shortening fills
// three of them itself. The single row added here is the one that DataPage::Kept counts.
void fillResultBoxes(ShorteningWindow& w)
{
    w.find<QLineEdit>("eTinyURL")->setText(QStringLiteral("http://old/"));
    w.find<QPlainTextEdit>("memTag1")->setPlainText(QStringLiteral("old anchor"));
    w.find<QPlainTextEdit>("memTag2")->setPlainText(QStringLiteral("old image"));
    test_support::addKanriRow(w.window(), QStringLiteral("http://old/x"));
}

// The data page is emptied only once the shortening is sent; a refusal before keeps its copy.
enum class DataPage
{
    Kept,
    Emptied,
};

// Needs fillResultBoxes beforehand, because Kept expects exactly its one row. By default a failing
// QCOMPARE returns from this function only: the test is marked as failed, but the calling slot
// runs on.
void expectResultBoxesEmpty(ShorteningWindow& w, DataPage dataPage)
{
    QCOMPARE(w.find<QLineEdit>("eTinyURL")->text(), QString());
    QCOMPARE(w.find<QPlainTextEdit>("memTag1")->toPlainText(), QString());
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(), QString());
    QCOMPARE(test_support::kanriRows(w.window()).count(), dataPage == DataPage::Kept ? 1 : 0);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of their
// declaration, the ones with a _data slot once for each row. No window is carried from one slot to
// the next, so the order has no bearing on the results.
class ShortenPageTest : public test_support::SandboxTestCase
{
    Q_OBJECT

private slots:

    void shortensWithARandomOrAChosenString_data();
    void shortensWithARandomOrAChosenString();
    void japaneseUrlIsSentAsABrowserWouldRequestIt();
    void usedStringIsRefusedAndTheBoxesShowTheFailure();
    void localRefusalsDoNotContactTheServer_data();
    void localRefusalsDoNotContactTheServer();
    void serverSideFailures_data();
    void serverSideFailures();
    void serverStoresWhatWasPosted();
    void tagsFollowTheTargetBoxAtShorteningTime_data();
    void tagsFollowTheTargetBoxAtShorteningTime();
    void copyButtonsPutTheWholeTextOnTheClipboard();
    void typedInputIsLimitedInBytes();
    void disclosureChoicesShapeBothTagsAndDecorationStillWraps_data();
    void disclosureChoicesShapeBothTagsAndDecorationStillWraps();
    void disclosureChoicesAreRemembered();

    void wrappingButtonsWrapTheSelection_data();
    void wrappingButtonsWrapTheSelection();
    void colourDialogOpensWithTheLastColourAndCancelChangesNothing();
    void wrappingNeedsTheFocusInATagBox();
    void imageButtonDoesNothingBeforeAShortening();
};

// --- Shortening ---

void ShortenPageTest::shortensWithARandomOrAChosenString_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // a pattern of the short string
    QTest::newRow("empty box: the server draws one") << QString() << QStringLiteral("^[a-z0-9]{6,8}$");
    QTest::newRow("chosen, typed with blanks around")
        << QStringLiteral("  abc1  ") << QStringLiteral("^abc1$");
}

// Follows one shortening from the boxes to the tags, on to the row the server stored, and at last
// through the short URL itself. The target box is left alone, so the tags also show that it starts
// unticked.
void ShortenPageTest::shortensWithARandomOrAChosenString()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    ShorteningWindow w(env(), "shorten");
    w.find<QLineEdit>("eBiko")->setText(QStringLiteral("本の紹介"));

    w.shorten(kTarget, typed, QStringLiteral("本の紹介"));

    QCOMPARE(w.prompts().messages(), QStringList());
    const QString shortUrl = w.find<QLineEdit>("eTinyURL")->text();
    const QString prefix = QString::fromStdString(w.site().url());
    QVERIFY2(shortUrl.startsWith(prefix), qPrintable(shortUrl));
    // Whatever separates the site's address from the short string belongs to the prefix: the rest
    // has to match the pattern from its first character to its last.
    const QString shortString = shortUrl.mid(prefix.size());
    // The patterns carry ^ and $ because match() is content with a hit anywhere in the text;
    // without them a string such as xabc1x would pass for abc1.
    QVERIFY2(QRegularExpression(expected).match(shortString).hasMatch(), qPrintable(shortString));

    QCOMPARE(w.find<QPlainTextEdit>("memTag1")->toPlainText(),
        anchor(shortUrl, QStringLiteral("本の紹介"), false));
    QCOMPARE(
        w.find<QPlainTextEdit>("memTag2")->toPlainText(), image(shortUrl, QStringLiteral("本の紹介"), false));
    // After a success the short string is gone and the rest stays for the next one.
    QCOMPARE(w.find<QLineEdit>("eTinyString")->text(), QString());
    QCOMPARE(w.find<QLineEdit>("eOrgURL")->text(), kTarget);
    QCOMPARE(w.find<QLineEdit>("eBiko")->text(), QStringLiteral("本の紹介"));
    QCOMPARE(w.find<QComboBox>("cboCate")->currentText(), QStringLiteral("未選択"));

    const auto rows = rowsOf(w, shortString.toStdString());
    // The count is checked before rows[0] is read: a failing QCOMPARE leaves the slot, so an empty
    // result is never indexed.
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(rows[0][0]), kTarget);
    QCOMPARE(QString::fromStdString(rows[0][5]), QStringLiteral("未選択"));

    // The short URL leads a visitor to the target.
    script_test::HttpClient visitor;
    // The client has to hand back the redirect itself and not follow it, since the status and the
    // Location header are what is compared.
    const script_test::Response visit = visitor.get(shortUrl.toStdString());
    QCOMPARE(visit.status, 302L);
    QCOMPARE(QString::fromStdString(visit.header("Location").value_or("")), kTarget);
}

// The scripts take ASCII URLs only; a typed Japanese URL goes out percent-encoded and with its
// host in punycode, the box shows what was sent and the short URL leads there.
void ShortenPageTest::japaneseUrlIsSentAsABrowserWouldRequestIt()
{
    ShorteningWindow w(env(), "shorten-idn");
    w.shorten(QStringLiteral("http://例え.jp/本?q=日本語"), QStringLiteral("idn"));
    // Path and query are written as their UTF-8 bytes, so 本 becomes the three escapes %E6%9C%AC.
    // The host cannot be written that way and gets its xn-- form instead.
    const QString sent = QStringLiteral("http://xn--r8jz45g.jp/%E6%9C%AC?q=%E6%97%A5%E6%9C%AC%E8%AA%9E");
    QCOMPARE(w.prompts().messages(), QStringList());
    QCOMPARE(w.find<QLineEdit>("eOrgURL")->text(), sent);
    script_test::HttpClient visitor;
    const script_test::Response visit = visitor.get(w.find<QLineEdit>("eTinyURL")->text().toStdString());
    QCOMPARE(visit.status, 302L);
    QCOMPARE(QString::fromStdString(visit.header("Location").value_or("")), sent);
}

// The first shortening takes the string, the second asks for it again with another target. The
// result boxes are filled in between, so that what the first one left there is not mistaken for
// the outcome of the second.
void ShortenPageTest::usedStringIsRefusedAndTheBoxesShowTheFailure()
{
    ShorteningWindow w(env(), "used");
    w.shorten(kTarget, QStringLiteral("dupe1"));
    QCOMPARE(w.prompts().messages(), QStringList());
    fillResultBoxes(w);

    // The leading blank is part of the case: the string is trimmed before it is sent, so " dupe1"
    // still collides with the stored dupe1.
    w.shorten(QStringLiteral("http://example.com/other"), QStringLiteral(" dupe1"), QStringLiteral("memo"));

    QCOMPARE(w.prompts().messages(), QStringList { msg::usedString.toString() });
    expectResultBoxesEmpty(w, DataPage::Emptied);
    // The inputs stay, the short string in its trimmed form, for the user to change it.
    QCOMPARE(w.find<QLineEdit>("eTinyString")->text(), QStringLiteral("dupe1"));
    QCOMPARE(w.find<QLineEdit>("eOrgURL")->text(), QStringLiteral("http://example.com/other"));
    QCOMPARE(w.find<QLineEdit>("eBiko")->text(), QStringLiteral("memo"));
    const auto rows = rowsOf(w, "dupe1");
    // One row, still with the first target: the refused request has neither added an entry nor
    // overwritten the old one.
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(rows[0][0]), kTarget);
}

void ShortenPageTest::localRefusalsDoNotContactTheServer_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("orgUrl");
    QTest::addColumn<QString>("tiny");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("tinyAfter");

    // The first two rows are refused before the short string is looked at, so " ab " keeps its
    // blanks. Where the string itself is at fault it is shown trimmed, " ABC " as "ABC". An empty
    // focus column means that the focus is not moved.
    const QString url = QStringLiteral("http://example.com/");
    QTest::newRow("no server registered") << false << false << url << QStringLiteral(" ab ")
                                          << msg::noServer.toString() << QString() << QStringLiteral(" ab ");
    QTest::newRow("no server selected") << true << false << url << QStringLiteral(" ab ")
                                        << msg::notSelected.toString() << QString() << QStringLiteral(" ab ");
    QTest::newRow("URL without http") << true << true << QStringLiteral("example.com/x") << QString()
                                      << msg::noOrgUrl.toString() << QStringLiteral("eOrgURL") << QString();
    QTest::newRow("capital letters") << true << true << url << QStringLiteral(" ABC ")
                                     << msg::badTinyString.toString() << QStringLiteral("eTinyString")
                                     << QStringLiteral("ABC");
    QTest::newRow("a sign") << true << true << url << QStringLiteral("ab-c") << msg::badTinyString.toString()
                            << QStringLiteral("eTinyString") << QStringLiteral("ab-c");
    QTest::newRow("full-width letters")
        << true << true << url << QStringLiteral("ａｂｃ") << msg::badTinyString.toString()
        << QStringLiteral("eTinyString") << QStringLiteral("ａｂｃ");
}

// Each row must end with one message, and without a trace on the server: no data list and no new
// line in the access log.
void ShortenPageTest::localRefusalsDoNotContactTheServer()
{
    QFETCH(bool, registered);
    QFETCH(bool, selected);
    QFETCH(QString, orgUrl);
    QFETCH(QString, tiny);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, tinyAfter);
    ShorteningWindow w(
        env(), "local", registered ? ShorteningWindow::Servers::Site : ShorteningWindow::Servers::None);
    if (!selected)
        w.find<QComboBox>("cboSelectSV")->setCurrentIndex(-1);
    fillResultBoxes(w);
    // Counted once the window is up, so that requests made while setting up the site do not count
    // against the click.
    const std::size_t logBefore = w.accessLogLinesOfSite().size();

    w.shorten(orgUrl, tiny);

    QCOMPARE(w.prompts().messages(), QStringList { message });
    expectResultBoxesEmpty(w, DataPage::Kept);
    QCOMPARE(w.find<QLineEdit>("eTinyString")->text(), tinyAfter);
    QCOMPARE(w.find<QLineEdit>("eOrgURL")->text(), orgUrl);
    // The window's own focusWidget is asked, not the application's, because it also answers while
    // the window is not the active one.
    QWidget* focused = w.window().focusWidget();
    // Without a focus target the focus stays where the click put it.
    QCOMPARE(
        focused ? focused->objectName() : QString(), focus.isEmpty() ? QStringLiteral("bShortn") : focus);
    // The list has to be absent altogether; an empty one would already mean that something had
    // been written.
    QCOMPARE(w.dataList(), std::nullopt);
    QCOMPARE(w.accessLogLinesOfSite().size(), logBefore);
}

void ShortenPageTest::serverSideFailures_data()
{
    QTest::addColumn<bool>("scriptsThere");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("orgUrl");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("dataPageKept");

    // The last column follows how far the attempt gets. A missing script or a failed login leaves
    // the data page alone; the rows that get past both empty it, even the two whose entry is not
    // posted.
    const QString good = QString::fromStdString(kScriptPassword);
    // "xhttp" gets past the check in the page, which answers example.com/x with noOrgUrl, and so
    // shows the refusal that comes later.
    QTest::newRow("the server refuses the URL")
        << true << good << QStringLiteral("xhttp") << msg::shortenError.toString() << false;
    // The emoji has no place in Shift-JIS, and a blank is not allowed in a host name, so both ways
    // of writing the URL are closed.
    QTest::newRow("a URL that neither Shift-JIS nor a browser form can write is not posted")
        << true << good << QStringLiteral("http://a b😀.example/") << msg::shortenError.toString() << false;
    // 19 characters of address and 9000 of path make 9019. This case has a message of its own,
    // unlike the two rows above.
    QTest::newRow("an entry too long for the server's list is not posted")
        << true << good << QStringLiteral("http://example.com/") + QString(9000, QChar(u'a'))
        << msg::orgUrlTooLong.toString() << false;
    QTest::newRow("no scripts at the URL")
        << false << good << kTarget << msg::scriptNotRunning.toString() << true;
    QTest::newRow("wrong password") << true << QStringLiteral("wrong") << kTarget
                                    << msg::loginError.toString() << true;
}

// The short string is valid and unused in each row, so the message can only stem from what the row
// changes: the script address, the password or the URL.
void ShortenPageTest::serverSideFailures()
{
    QFETCH(bool, scriptsThere);
    QFETCH(QString, password);
    QFETCH(QString, orgUrl);
    QFETCH(QString, message);
    QFETCH(bool, dataPageKept);
    // The address lies on the same running host under a fresh name, so the case is a server that
    // answers but has no scripts there, not a connection that fails.
    const QString nowhere = QString::fromStdString(env().baseUrl + uniqueSiteName("absent") + "/");
    ShorteningWindow w(env(), "refused", [&](ServerEntry server) {
        if (!scriptsThere)
            server.scriptUrl = nowhere;
        server.authPassword = password;
        return std::vector<ServerEntry> { server };
    });
    fillResultBoxes(w);

    w.shorten(orgUrl, QStringLiteral("ok1"), QStringLiteral("memo"));

    QCOMPARE(w.prompts().messages(), QStringList { message });
    expectResultBoxesEmpty(w, dataPageKept ? DataPage::Kept : DataPage::Emptied);
    QCOMPARE(w.find<QLineEdit>("eTinyString")->text(), QStringLiteral("ok1"));
    QCOMPARE(w.find<QLineEdit>("eOrgURL")->text(), orgUrl);
    QCOMPARE(w.dataList(), std::nullopt);
}

// Sends text that is too long and full of markup signs, then compares three forms of it: the cut
// and escaped one in the data list, the whole one in the tags, and the request line in the access
// log.
void ShortenPageTest::serverStoresWhatWasPosted()
{
    ShorteningWindow w(env(), "stored");
    auto* category = w.find<QComboBox>("cboCate");
    // A category of 21 characters is posted cut to 20.
    category->addItem(QStringLiteral("本&<\"'カテゴリ一二三四五六七八九十壱弐"));
    // The item was appended, so it has the last index.
    category->setCurrentIndex(category->count() - 1);
    // Filled in by the program, as the navigator does: longer than the 100 characters posted.
    const QString head = QStringLiteral("<b>\"A&B's\"</b>");
    // The head has 14 characters, which makes a memo of 134, or 254 bytes with two bytes for each
    // あ. That is also beyond what typing into the box allows; see typedInputIsLimitedInBytes.
    const QString memo = head + QString(120, QChar(u'あ'));
    w.find<QCheckBox>("chkTargetBlank")->setChecked(true);

    w.shorten(kTarget, QStringLiteral("kept1"), memo);

    QCOMPARE(w.prompts().messages(), QStringList());
    const auto rows = rowsOf(w, "kept1");
    QCOMPARE(rows.size(), std::size_t(1));
    const std::vector<std::string>& row = rows[0];
    // The indices used here rest on this layout: URL, short string, memo, a column that is not
    // compared, a "0" and the category.
    QCOMPARE(row.size(), std::size_t(6));
    // The URL arrives byte for byte as typed.
    QCOMPARE(QByteArray::fromStdString(row[0]), kTarget.toLatin1());
    // Memo and category arrive as UTF-8, cut by characters, and are stored HTML-escaped.
    const QString storedHead = QStringLiteral("&lt;b&gt;&quot;A&amp;B&#039;s&quot;&lt;/b&gt;");
    // 100 less the 14 characters of the head leaves 86 of the 120 あ. The cut comes before the
    // escaping, so &lt; counts as one character and no entity is cut in half. The server writes
    // the single quote as &#039;, which toHtmlEscaped does not, hence the expected text spelled
    // out by hand.
    QCOMPARE(QString::fromStdString(row[2]), storedHead + QString(100 - head.size(), QChar(u'あ')));
    // 5 characters up to the single quote, 4 of カテゴリ, 10 numerals and 壱 make 20; the 弐 behind them
    // is dropped.
    QCOMPARE(QString::fromStdString(row[5]),
        QStringLiteral("本&amp;&lt;&quot;&#039;カテゴリ一二三四五六七八九十壱"));
    QCOMPARE(row[4], "0");
    // The tags carry the whole memo: the anchor's text as typed, the ALT text escaped for the
    // attribute so that its quotes do not end it.
    const QString shortUrl = QString::fromStdString(w.site().url()) + QStringLiteral("kept1");
    QCOMPARE(w.find<QLineEdit>("eTinyURL")->text(), shortUrl);
    QCOMPARE(w.find<QPlainTextEdit>("memTag1")->toPlainText(), anchor(shortUrl, memo, true));
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(), image(shortUrl, memo, true));
    QVERIFY(w.find<QPlainTextEdit>("memTag2")->toPlainText().contains(
        QStringLiteral("alt=\"&lt;b&gt;&quot;A&amp;B's&quot;&lt;/b&gt;あ")));
    QCOMPARE(w.site().phpProblems(), std::vector<std::string>());

    // The post names the shortening form as its Referer; Apache logs a request once it is answered.
    const QRegularExpression shortenPost(
        QStringLiteral("\"POST /%1/shorten\\.php HTTP/[0-9.]+\" 200 \\S+ \"(.*?)\"")
            .arg(QRegularExpression::escape(QString::fromStdString(w.site().name()))));
    // Reads the log anew on each call, which the repeated comparison needs. Only posts to
    // shorten.php of this site that were answered with 200 count, and the captured group is their
    // Referer.
    const auto postReferers = [&] {
        QStringList referers;
        for (const std::string& line : w.accessLogLinesOfSite())
            if (const QRegularExpressionMatch match = shortenPost.match(QString::fromStdString(line));
                match.hasMatch())
                referers << match.captured(1);
        return referers;
    };
    // Calls the lambda again and again until the lists agree or the time is up, because the line
    // may reach the log after the window has its answer. A list of one entry also proves that the
    // form was posted just once.
    QTRY_COMPARE(postReferers(),
        QStringList { QString::fromStdString(w.site().url()) + QStringLiteral("shorten.php") });
}

void ShortenPageTest::tagsFollowTheTargetBoxAtShorteningTime_data()
{
    QTest::addColumn<bool>("blank");
    QTest::newRow("target=\"_blank\"") << true;
    QTest::newRow("same window") << false;
}

void ShortenPageTest::tagsFollowTheTargetBoxAtShorteningTime()
{
    QFETCH(bool, blank);
    ShorteningWindow w(env(), "target");
    auto* check = w.find<QCheckBox>("chkTargetBlank");
    check->setChecked(blank);

    // The quotes in the memo keep the two tags apart: they stand as typed in the link text and as
    // &quot; in the alt attribute.
    w.shorten(kTarget, QStringLiteral("tgt1"), QStringLiteral("a \"quoted\" memo"));

    const QString shortUrl = QString::fromStdString(w.site().url()) + QStringLiteral("tgt1");
    const QString memo = QStringLiteral("a \"quoted\" memo");
    QCOMPARE(w.find<QPlainTextEdit>("memTag1")->toPlainText(), anchor(shortUrl, memo, blank));
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(), image(shortUrl, memo, blank));
    // Switching afterwards changes neither tag; it counts from the next shortening on.
    QTest::mouseClick(check, Qt::LeftButton);
    // Makes sure that the click did switch the box; otherwise the unchanged tags would prove
    // nothing.
    QCOMPARE(check->isChecked(), !blank);
    QCOMPARE(w.find<QPlainTextEdit>("memTag1")->toPlainText(), anchor(shortUrl, memo, blank));
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(), image(shortUrl, memo, blank));
}

void ShortenPageTest::copyButtonsPutTheWholeTextOnTheClipboard()
{
    ShorteningWindow w(env(), "copy");
    w.shorten(kTarget, QStringLiteral("copy1"), QStringLiteral("メモ"));
    QCOMPARE(w.prompts().messages(), QStringList());
    // An edited tag is copied as it stands, line breaks included.
    w.find<QPlainTextEdit>("memTag2")->setPlainText(QStringLiteral("line 1\nline 2 <b>x</b>"));

    // The expected texts are read before the first click, so they do not depend on what a button
    // does to its box.
    const std::pair<const char*, QString> buttons[] = {
        { "bCopy", w.find<QLineEdit>("eTinyURL")->text() },
        { "bCopyTag1", w.find<QPlainTextEdit>("memTag1")->toPlainText() },
        { "bCopyTag2", QStringLiteral("line 1\nline 2 <b>x</b>") },
    };
    QStatusBar* status = w.window().statusBar();
    for (const auto& [name, expected] : buttons) {
        // Each round starts from a foreign text, so a button that copies nothing is caught.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // All three buttons announce themselves with the same words; without the clearing, the
        // message of the button before would satisfy the check.
        status->clearMessage();
        QTest::mouseClick(w.find<QAbstractButton>(name), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(status->currentMessage(), QStringLiteral("クリップボードにコピーしました."));
    }
    QCOMPARE(
        QGuiApplication::clipboard()->text(QClipboard::Clipboard), QStringLiteral("line 1\nline 2 <b>x</b>"));
}

// Only typing is limited here. Text set by the program may be longer, as the memo in
// serverStoresWhatWasPosted is.
void ShortenPageTest::typedInputIsLimitedInBytes()
{
    ShorteningWindow w(env(), "limits", ShorteningWindow::Servers::None);
    auto* tiny = w.find<QLineEdit>("eTinyString");
    tiny->setFocus();
    QTest::keyClicks(tiny, QStringLiteral("abcdefghij0123456789xyz"));
    // 23 characters were typed; the box stops at 20 and ignores xyz.
    QCOMPARE(tiny->text(), QStringLiteral("abcdefghij0123456789"));

    auto* memo = w.find<QLineEdit>("eBiko");
    memo->setFocus();
    typeText(memo, QString(99, QChar(u'あ')) + QStringLiteral("abc"));
    // 198 bytes, then two single bytes fit and the third does not.
    QCOMPARE(memo->text(), QString(99, QChar(u'あ')) + QStringLiteral("ab"));
    memo->backspace();
    // The backspace leaves 99 × 2 + 1 = 199 bytes. あ needs two and would make 201, so it is
    // refused whole although one byte is still free.
    typeText(memo, QStringLiteral("あ"));
    QCOMPARE(memo->text(), QString(99, QChar(u'あ')) + QStringLiteral("a"));
}

// --- Disclosure: rel and label ---

void ShortenPageTest::disclosureChoicesShapeBothTagsAndDecorationStillWraps_data()
{
    QTest::addColumn<int>("rel"); // position in cboTagRel
    QTest::addColumn<int>("label"); // position in cboTagLabel
    QTest::addColumn<QString>("ownLabel");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<QString>("head"); // what stands before "<a href=\"{URL}\"" in both tags
    QTest::addColumn<QString>("attributes"); // what follows the href in both tags

    // As the rows use them, rel position 0 writes nothing, 1 nofollow, 2 sponsored and 3 sponsored
    // noopener; label position 0 writes nothing, 1 [PR], 2 [広告] and 3 the user's own text. A
    // change in the order of either list breaks these rows.
    QTest::newRow("both off") << 0 << 0 << QString() << true << QString()
                              << QStringLiteral(" target=\"_blank\"");
    QTest::newRow("sponsored, [PR]") << 2 << 1 << QString() << false << QStringLiteral("[PR] ")
                                     << QStringLiteral(" rel=\"sponsored\"");
    // With both attributes present, target comes before rel.
    QTest::newRow("sponsored noopener, [広告], new window")
        << 3 << 2 << QString() << true << QStringLiteral("[広告] ")
        << QStringLiteral(" target=\"_blank\" rel=\"sponsored noopener\"");
    // The label is entered without a blank, and the tag puts one between it and the link.
    QTest::newRow("nofollow, own label") << 1 << 3 << QStringLiteral("【PR】") << false
                                         << QStringLiteral("【PR】 ") << QStringLiteral(" rel=\"nofollow\"");
}

void ShortenPageTest::disclosureChoicesShapeBothTagsAndDecorationStillWraps()
{
    QFETCH(int, rel);
    QFETCH(int, label);
    QFETCH(QString, ownLabel);
    QFETCH(bool, blank);
    QFETCH(QString, head);
    QFETCH(QString, attributes);
    ShorteningWindow w(env(), "disclose");
    w.find<QComboBox>("cboTagRel")->setCurrentIndex(rel);
    w.find<QComboBox>("cboTagLabel")->setCurrentIndex(label);
    // The box for an own label can be used at position 3 only; at the others it has to be
    // disabled.
    QCOMPARE(w.find<QLineEdit>("eTagLabel")->isEnabled(), label == 3);
    w.find<QLineEdit>("eTagLabel")->setText(ownLabel);
    w.find<QCheckBox>("chkTargetBlank")->setChecked(blank);

    w.shorten(kTarget, QStringLiteral("pr1"), QStringLiteral("本の紹介"));

    QCOMPARE(w.prompts().messages(), QStringList());
    const QString url = QString::fromStdString(w.site().url()) + QStringLiteral("pr1");
    const QString open
        = head + QStringLiteral("<a href=\"") + url + QStringLiteral("\"") + attributes + QStringLiteral(">");
    auto* tag = w.find<QPlainTextEdit>("memTag1");
    QCOMPARE(tag->toPlainText(), open + QStringLiteral("本の紹介</a>"));
    QCOMPARE(w.find<QPlainTextEdit>("memTag2")->toPlainText(),
        open + QStringLiteral("<img src=\"\" border=\"0\" alt=\"本の紹介\"></a>"));

    // "b" on the link text still lands around it.
    tag->setFocus();
    QTextCursor cursor = tag->textCursor();
    // Steps over the two characters 本の behind the opening tag; the next call keeps that anchor and
    // moves on by two, which selects 紹介.
    cursor.setPosition(open.size() + 2);
    cursor.setPosition(open.size() + 4, QTextCursor::KeepAnchor);
    tag->setTextCursor(cursor);
    QTest::mouseClick(w.find<QToolButton>("bb"), Qt::LeftButton);
    QCOMPARE(tag->toPlainText(), open + QStringLiteral("本の<b>紹介</b></a>"));
}

// Makes the choices in one window, then reads its settings file through a second store and hands
// them to a fresh tab, which takes the part of the next start of the program.
void ShortenPageTest::disclosureChoicesAreRemembered()
{
    ShorteningWindow w(env(), "remember", ShorteningWindow::Servers::None);
    auto* labels = w.find<QComboBox>("cboTagLabel");
    QCOMPARE(w.find<QComboBox>("cboTagRel")->currentIndex(), 0);
    QCOMPARE(labels->currentIndex(), 0);
    QCOMPARE(labels->toolTip(), w.find<QLineEdit>("eTagLabel")->toolTip());
    QVERIFY(labels->toolTip().contains(QStringLiteral("[PR] <a href=")));
    w.find<QComboBox>("cboTagRel")->setCurrentIndex(2);
    labels->setCurrentIndex(3);
    auto* own = w.find<QLineEdit>("eTagLabel");
    own->setFocus();
    QTest::keyClicks(own, QStringLiteral("PR:"));
    // Return ends the editing. The label is looked for in the store right afterwards, with no
    // closing of the window in between.
    QTest::keyClick(own, Qt::Key_Return);

    // The next start reads the same store.
    settings::SettingsStore again(std::make_unique<QSettings>(
        QDir(w.workFolder()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    QCOMPARE(again.tagDisclosure(), (settings::TagDisclosureChoice { 2, 3, QStringLiteral("PR:") }));
    // A new tab knows nothing of the choices made above, so whatever it shows after the next call
    // came out of the store.
    ShortenTab tab;
    rememberTagDisclosure(tab, again, w.prompts());
    QCOMPARE(tab.cboTagRel()->currentIndex(), 2);
    QCOMPARE(tab.cboTagLabel()->currentIndex(), 3);
    QCOMPARE(tab.eTagLabel()->text(), QStringLiteral("PR:"));
    // Restoring position 3 has to enable the box just as choosing it by hand does.
    QVERIFY(tab.eTagLabel()->isEnabled());
    QCOMPARE(tab.tagDisclosure().ownLabel, QStringLiteral("PR:"));
    QCOMPARE(w.prompts().messages(), QStringList());
}

// --- Tag tools ---

void ShortenPageTest::wrappingButtonsWrapTheSelection_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");

    QTest::newRow("strong") << QStringLiteral("bStrong") << QStringLiteral("strong")
                            << QStringLiteral("強調タグ") << QStringLiteral("<strong>")
                            << QStringLiteral("</strong>");
    QTest::newRow("bold") << QStringLiteral("bb") << QStringLiteral("b") << QStringLiteral("太字")
                          << QStringLiteral("<b>") << QStringLiteral("</b>");
    QTest::newRow("underline") << QStringLiteral("bu") << QStringLiteral("u")
                               << QStringLiteral("アンダーライン") << QStringLiteral("<u>")
                               << QStringLiteral("</u>");
    QTest::newRow("strike") << QStringLiteral("bs") << QStringLiteral("s") << QStringLiteral("打ち消し線")
                            << QStringLiteral("<s>") << QStringLiteral("</s>");
    QTest::newRow("large") << QStringLiteral("bdai") << QStringLiteral("大") << QStringLiteral("文字大")
                           << QStringLiteral("<span style=\"font-size: 18px;\">")
                           << QStringLiteral("</span>");
    // The colour dialog is answered with red 255, green 0, blue 128.
    QTest::newRow("colour") << QStringLiteral("bcolor") << QString() << QStringLiteral("文字色")
                            << QStringLiteral("<span style=\"color: #FF0080;\">")
                            << QStringLiteral("</span>");
}

// Presses one button with a word selected and checks the text, the focus, the cursor and the undo
// step, then presses it again with nothing selected.
void ShortenPageTest::wrappingButtonsWrapTheSelection()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, open);
    QFETCH(QString, close);
    ShorteningWindow w(env(), "wrap", ShorteningWindow::Servers::None);
    auto* tool = w.find<QToolButton>(button.toLatin1().constData());
    QCOMPARE(tool->text(), caption);
    QCOMPARE(tool->toolTip(), hint);
    QVERIFY(tool->autoRaise());
    // The wrapping works on the tag box that has the focus, so a button that took the focus on a
    // click would leave itself without a target.
    QCOMPARE(tool->focusPolicy(), Qt::NoFocus);

    // A tag of two lines, with a character outside the basic plane before the selection.
    auto* tag = w.find<QPlainTextEdit>("memTag1");
    // The emoji takes two positions in a QString and in a text cursor alike, so the wrapping would
    // land one place off if it counted whole characters.
    const QString before = QStringLiteral("<a href=\"http://h/x\">😀\n");
    tag->setPlainText(before + QStringLiteral("Book</a>"));
    tag->setFocus();
    QTextCursor cursor = tag->textCursor();
    cursor.setPosition(before.size());
    cursor.setPosition(before.size() + 4, QTextCursor::KeepAnchor);
    tag->setTextCursor(cursor);
    // Needed for the colour row only; the answer is given in each row to keep the steps alike.
    w.prompts().answerColor(QColor(255, 0, 128));

    QTest::mouseClick(tool, Qt::LeftButton);

    const QString wrapped = before + open + QStringLiteral("Book") + close + QStringLiteral("</a>");
    QCOMPARE(tag->toPlainText(), wrapped);
    QCOMPARE(w.window().focusWidget(), tag);
    QVERIFY(!tag->textCursor().hasSelection());
    // The cursor ends up between the opening tag and the word, for strong 8 positions behind the
    // old start of the selection.
    QCOMPARE(tag->textCursor().position(), before.size() + open.size());
    // One undo takes the whole wrapping back.
    tag->undo();
    QCOMPARE(tag->toPlainText(), before + QStringLiteral("Book</a>"));
    // Brings the wrapped text back, which the second press must then leave as it is.
    tag->redo();

    // A second press finds no selection and changes nothing.
    w.prompts().answerColor(QColor(255, 0, 128));
    QTest::mouseClick(tool, Qt::LeftButton);
    QCOMPARE(tag->toPlainText(), wrapped);
}

void ShortenPageTest::colourDialogOpensWithTheLastColourAndCancelChangesNothing()
{
    ShorteningWindow w(env(), "colour", ShorteningWindow::Servers::None);
    auto* tag = w.find<QPlainTextEdit>("memTag1");
    auto* colour = w.find<QAbstractButton>("bcolor");
    tag->setPlainText(QStringLiteral("<a href=\"u\">Book</a>"));
    tag->setFocus();

    // Nothing selected: the dialog still opens, and the text stays.
    w.prompts().answerColor(QColor(0x12, 0x34, 0xAB));
    QTest::mouseClick(colour, Qt::LeftButton);
    QCOMPARE(tag->toPlainText(), QStringLiteral("<a href=\"u\">Book</a>"));

    // Cancelled with a selection: nothing changes; the dialog had opened on the colour chosen last.
    tag->selectAll();
    // An empty answer stands for the Cancel button.
    w.prompts().answerColor(std::nullopt);
    QTest::mouseClick(colour, Qt::LeftButton);
    QCOMPARE(tag->toPlainText(), QStringLiteral("<a href=\"u\">Book</a>"));

    QStringList initial;
    for (const auto& record : w.prompts().records())
        if (record.kind == prompts::RecordingPrompts::Kind::Color)
            initial << record.defaultValue;
    // The second dialog opens on #1234ab although the first wrapped nothing: a colour is
    // remembered when it is chosen, not when it is used. The names are in lower case here, while
    // the tag writes them in capitals.
    QCOMPARE(initial, (QStringList { QStringLiteral("#000000"), QStringLiteral("#1234ab") }));
    QCOMPARE(w.prompts().unscripted(), 0);
}

// The URL box has both the focus and a selection, so a button that worked on any focused box would
// change its text.
void ShortenPageTest::wrappingNeedsTheFocusInATagBox()
{
    ShorteningWindow w(env(), "nofocus", ShorteningWindow::Servers::None);
    auto* url = w.find<QLineEdit>("eOrgURL");
    url->setText(QStringLiteral("http://example.com/"));
    url->setFocus();
    url->selectAll();
    for (const char* name : { "bStrong", "bb", "bu", "bs", "bdai", "bcolor" })
        QTest::mouseClick(w.find<QAbstractButton>(name), Qt::LeftButton);
    QCOMPARE(url->text(), QStringLiteral("http://example.com/"));
    // Not even the colour dialog opens.
    QCOMPARE(w.prompts().records().size(), 0);
}

void ShortenPageTest::imageButtonDoesNothingBeforeAShortening()
{
    ShorteningWindow w(env(), "noimage", ShorteningWindow::Servers::None);
    // Two blanks, not an empty box: they must count as no short URL.
    w.find<QLineEdit>("eTinyURL")->setText(QStringLiteral("  "));
    QVERIFY(!withPicDialog(w, [](TfrmPIC&) {}));
    QCOMPARE(w.prompts().records().size(), 0);
}

// The .moc file included below holds the meta-object code of the test class. It is needed because
// a class with Q_OBJECT is defined in this source file and not in a header.
int main(int argc, char* argv[])
{
    return runIsolated<ShortenPageTest>(argc, argv);
}

#include "shorten_page_test.moc"
