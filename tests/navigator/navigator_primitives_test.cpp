// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The navigator's views and primitives in a real browser engine (offscreen) against the local
// fixture sites.

#include "tests/navigator/fixture_host.h"
#include "tests/support/isolated_gui_main.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace navigator_test;

namespace {

// Drives one navigator window against the fixture host. The host starts and the window is built
// once. Before each test the window is reset and the host's logs are cleared, so request and post
// counts belong to that test alone. A typical test loads a page, sets loginActive, calls a
// primitive of the page object, and then checks the address, the DOM through run(), or the host's
// logs. loginActive and stopRequest live in the shared window and steer the waits, so the tests
// that set them clear them again on their way out.
const QString kInputs = QStringLiteral("http://www.fixture.test/inputs.html");

// Counts the paint events a widget gets.
class PaintCounter final : public QObject
{
public:
    // Keeps a reference to the caller's counter, not a copy, so that integer has to outlive the
    // filter.
    explicit PaintCounter(int& paints)
        : m_paints(paints)
    { }
    // Counts without consuming: the base class answers false, so the watched widget still gets the
    // event and really paints.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return QObject::eventFilter(watched, event);
    }

private:
    int& m_paints;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() before each test
// and each data row. A failed QVERIFY or QCOMPARE returns from the function at once, so lines
// after it, clean-up included, do not run.
class NavigatorPrimitivesTest : public QObject
{
    Q_OBJECT

private slots:
    // The host comes first: when it cannot start, the check returns before a window is built, and
    // Qt Test then runs none of the tests.
    void initTestCase()
    {
        QString failure;
        QVERIFY2(m_host.start(&failure), qPrintable(failure));
        m_nav = std::make_unique<NavigatorWindow>();
    }

    // The logs are cleared after the window's reset, not before, so that requests logged up to
    // then do not disturb the tests that count them.
    void init()
    {
        m_nav->reset();
        m_host.clearLogs();
    }

    // The dot makes this the unique_ptr's reset, which destroys the window; the arrow in init()
    // calls the window's own reset and keeps it.
    void cleanupTestCase() { m_nav.reset(); }

    void viewsTakeThePlaceholdersPlaces()
    {
        QWebEngineView* main = m_nav->find<QWebEngineView>("WebBrowser1");
        QWebEngineView* hidden = m_nav->find<QWebEngineView>("WebBrowser2");
        QCOMPARE(main, m_nav->page().mainView());
        QVERIFY(main->isVisible());
        // The receiver of new windows lies under the main view.
        QCOMPARE(hidden->geometry(), main->geometry());
        // Sibling widgets are stacked in the order of their parent's child list, later ones on
        // top, so the smaller index means the lower view.
        QVERIFY(hidden->parentWidget()->children().indexOf(hidden)
            < main->parentWidget()->children().indexOf(main));

        // Nothing loaded yet: the source read leaves the caller's text as it was.
        QByteArray source = "unchanged";
        // True does not mean that text was read: a caller has to fill the variable beforehand to
        // notice that nothing came.
        QVERIFY(m_nav->page().GetSource(source));
        QCOMPARE(source, QByteArray("unchanged"));
    }

    void addressFieldFollowsThePages()
    {
        QVERIFY(m_nav->load(kInputs));
        // Polled, because the field may be updated only after load() has returned.
        QTRY_COMPARE(m_nav->find<QLineEdit>("eURL")->text(), kInputs);
        QCOMPARE(m_nav->page().currentAddress(), QUrl(kInputs));
    }

    // The second argument of WaitNavigate picks the event that ends the wait: 1 is document
    // complete, 2 navigation complete. The steps build on each other: the time-out leaves a page
    // loading, and the stop case starts its own wait over it.
    void waitNavigateEndsByEventTimeOutOrStop()
    {
        m_nav->window().loginActive = true;
        NavigatorPage& page = m_nav->page();
        // That wait ends at the address change, before its load's end; the next one cuts it off.
        QVERIFY(page.WaitNavigate(kInputs, 2));
        QVERIFY(page.WaitNavigate(QStringLiteral("https://www.fixture.test/echo/0.html"), 1));
        // With what the fixture sites were asked, for a wait that ended on another page.
        QVERIFY2(page.currentAddress() == QUrl(QStringLiteral("https://www.fixture.test/echo/0.html")),
            qPrintable(page.currentAddress().toString() + QStringLiteral(" after the requests ")
                + m_host.requests().join(QStringLiteral(" | "))));

        // A page far slower than the time-out: the wait ends while the page is still loading.
        const QString slowest = QStringLiteral("http://www.fixture.test/slow?ms=%1").arg(2 * kLoadTimeoutMs);
        // 300 ms against a page that takes twice kLoadTimeoutMs: only the time-out can end this
        // wait. timedOut then tells this failure from the one by stop request, as both return
        // false.
        page.setWaitTimeoutMs(300);
        QVERIFY(!page.WaitNavigate(slowest, 1));
        QVERIFY(page.timedOut);
        // Giving up the wait does not cancel the load; the engine goes on with it.
        QVERIFY(page.mainView()->page()->isLoading());

        // The stop request of another part of the program ends the wait as well.
        page.setWaitTimeoutMs(kTestTimeoutMs);
        // The timer can fire only because the wait keeps the event loop running on this thread.
        QTimer::singleShot(200, &m_nav->window(), [this] { m_nav->window().stopRequest = true; });
        QVERIFY(!page.WaitNavigate(slowest, 1));
        // The time-out case above left this flag true, so it must have been cleared since; a stale
        // value would make the stop look like a time-out.
        QVERIFY(!page.timedOut);
        QVERIFY(page.mainView()->page()->isLoading());
        // Until it is cleared, every wait fails at once.
        QVERIFY(!page.WaitNavigate(kInputs, 1));
        // The wait does not consume the request. Left set, it would make the next wait fail before
        // it starts.
        m_nav->window().stopRequest = false;
        m_nav->window().loginActive = false;
    }

    void theWindowRepaintsDuringAWait()
    {
        // A label of the window asks for a repaint now and then while the wait runs.
        QWidget* label = m_nav->find<QWidget>("lblVer");
        int paints = 0;
        PaintCounter counter(paints);
        // The filter sits on the label alone, so paints of the window's other widgets are not
        // counted.
        label->installEventFilter(&counter);
        QTimer repaint;
        // update() only schedules a paint, which the event loop delivers later, so a counted paint
        // proves that the loop ran. The empty qOverload picks the variant without arguments, since
        // update() is overloaded.
        connect(&repaint, &QTimer::timeout, label, qOverload<>(&QWidget::update));
        repaint.start(50);
        // A stop request still set would end the wait at once and leave no time for a paint.
        m_nav->window().stopRequest = false;
        m_nav->window().loginActive = true;
        // Whatever the wait's outcome on a busy machine, the window must have painted while it
        // lasted: a wait that blocked the event loop would give no paint at all.
        QElapsedTimer clock;
        clock.start();
        m_nav->page().WaitNavigate(QStringLiteral("http://www.fixture.test/slow?ms=1500"), 1);
        const qint64 waited = clock.elapsed();
        m_nav->window().loginActive = false;
        // Taken off before the check below, so that later paints cannot change the number that is
        // reported.
        label->removeEventFilter(&counter);
        // A very short wait proves nothing either way and passes. For example, 0 paints in 200 ms
        // is accepted, while 1 paint in 1500 ms, where the 50 ms timer could have fired some 30
        // times, fails.
        QVERIFY2(paints >= 2 || waited < 300,
            qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints).arg(waited)));
    }

    void aWaitIsNotEndedByTheEndOfAnEarlierLoad_data()
    {
        // The column goes straight into WaitNavigate as its event number, so the test below runs
        // once for each kind of wait.
        QTest::addColumn<int>("event");
        QTest::newRow("document complete") << 1;
        QTest::newRow("navigation complete") << 2;
    }

    void aWaitIsNotEndedByTheEndOfAnEarlierLoad()
    {
        QFETCH(int, event);
        NavigatorPage& page = m_nav->page();
        QWebEnginePage* engine = page.mainView()->page();
        // An earlier load has just ended, and the engine's report of its end is still on its way
        // when the next wait starts.
        bool started = false;
        // Connected before load() is called, so that the start report cannot be missed.
        const QMetaObject::Connection connection
            = connect(engine, &QWebEnginePage::loadingChanged, this, [&](const QWebEngineLoadingInfo& info) {
                  // Or-ed with its old value, so that a later report with another status does not
                  // turn it back to false.
                  started = started || info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
              });
        engine->load(QUrl(kInputs));
        QVERIFY(QTest::qWaitFor([&] { return started; }, kLoadTimeoutMs));
        // The lambda holds a reference to a local variable and must not be called once this
        // function has returned.
        disconnect(connection);
        // Leaves as soon as isLoading() turns false and handles no further events, so a report of
        // the end that is still queued meets the wait below. Waiting for loadFinished here would
        // use up the very report that the test needs. WaitForMoreEvents sleeps between events
        // instead of spinning.
        while (engine->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        m_nav->window().loginActive = true;
        const QUrl slow(QStringLiteral("http://www.fixture.test/slow?ms=700"));
        // The new page takes 700 ms to answer. A wait ended by the old report would return long
        // before that, with the address still at the inputs page, and the comparison below would
        // fail.
        QVERIFY(page.WaitNavigate(slow.toString(), event));
        m_nav->window().loginActive = false;
        QCOMPARE(page.currentAddress(), slow);
        // Only document complete promises a body to read; after navigation complete just the
        // address is certain.
        if (event == 1)
            QCOMPARE(m_nav->run(QStringLiteral("document.body.textContent.trim()")).toString(), QStringLiteral("slow"));
    }

    // loginActive stays false here. The page is the same one that other tests load without
    // trouble, yet its events do not end the wait, so the 500 ms run out.
    void waitOutsideALoginEndsOnlyByTimeOut()
    {
        NavigatorPage& page = m_nav->page();
        page.setWaitTimeoutMs(500);
        QVERIFY(!page.WaitNavigate(kInputs, 1));
        QVERIFY(page.timedOut);
    }

    void aLoadThatCannotStartSetsTheStopRequest()
    {
        m_nav->window().loginActive = true;
        // The opening bracket begins an IPv6 host that is never closed, so the address is invalid
        // and no load can begin.
        QVERIFY(!m_nav->page().WaitNavigate(QStringLiteral("http://[bad"), 1));
        // Here the page itself sets the request. The caller has to clear it, or the waits that
        // follow fail as well.
        QVERIFY(m_nav->window().stopRequest);
        m_nav->window().stopRequest = false;
        m_nav->window().loginActive = false;
    }

    void framesEndTheWaitAtTheFirstEvent()
    {
        m_nav->window().loginActive = true;
        NavigatorPage& page = m_nav->page();
        QVERIFY(page.WaitNavigate(QStringLiteral("http://www.fixture.test/frames.html"), 1));
        // The handlers are off once the first event has come; later frames change nothing.
        page.pageDone = false;
        // Half a second gives the remaining frames time to finish. A handler still connected would
        // set pageDone again, which was put back to false by hand just before.
        QTest::qWait(500);
        QVERIFY(!page.pageDone);
        m_nav->window().loginActive = false;
    }

    // Name, value and occurrence select a submit button of the inputs page; the path reached
    // afterwards tells which one was clicked.
    void waitClickFindsItsTargetOrFailsAtOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QString>("landing"); // empty: no target, false at once

        QTest::newRow("name and value") << "go"
                                        << "one" << 1 << "/echo/1.html";
        // An empty value is no condition, unlike an empty name, which is one.
        QTest::newRow("empty value ignores the values, still needs the name") << "six"
                                                                              << "" << 1 << "/echo/4.html";
        QTest::newRow("empty name matches only nameless elements") << ""
                                                                   << "two" << 1 << "/echo/2.html";
        QTest::newRow("empty name and value: the first nameless one") << ""
                                                                      << "" << 1 << "/echo/2.html";
        // The occurrence counts matches only, from 1: with the same empty name and value, 1 leads
        // to /echo/2.html and 2 to /echo/3.html.
        QTest::newRow("an empty name counts as none") << ""
                                                      << "" << 2 << "/echo/3.html";
        QTest::newRow("occurrence 2 with one match") << "go"
                                                     << "" << 2 << "";
        // The value "two" does exist, on a nameless button. Name and value must match on the same
        // element, so there is no target.
        QTest::newRow("value that no element has") << "go"
                                                   << "two" << 1 << "";
    }

    void waitClickFindsItsTargetOrFailsAtOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, occurrence);
        QFETCH(QString, landing);
        QVERIFY(m_nav->load(kInputs));
        m_nav->window().loginActive = true;
        // Without a target nothing is waited for: a wait would end here by its time-out.
        if (landing.isEmpty())
            m_nav->page().setWaitTimeoutMs(300);
        // Cleared by hand, because without a target no wait runs that could set it afresh, and the
        // check below would read an older result.
        m_nav->page().timedOut = false;
        const bool clicked = m_nav->page().WaitClick(
            QStringLiteral("input"), QStringLiteral("submit"), name, value, 2, occurrence);
        // Cleared before the checks, as a failed one returns early and would leave it set in the
        // shared window.
        m_nav->window().loginActive = false;
        if (landing.isEmpty()) {
            QVERIFY(!clicked);
            QVERIFY(!m_nav->page().timedOut);
            // The address has not moved, so no other button was clicked in place of the missing
            // one.
            QCOMPARE(m_nav->page().currentAddress(), QUrl(kInputs));
            return;
        }
        QVERIFY(clicked);
        QCOMPARE(m_nav->page().currentAddress().path(), landing);
    }

    // Each successful click leaves the inputs page, so it is loaded again before the next one.
    void otherClickPrimitivesTakeTheFirstMatch()
    {
        NavigatorPage& page = m_nav->page();
        m_nav->window().loginActive = true;
        QVERIFY(m_nav->load(kInputs));
        // An empty class matches only the button without one.
        QVERIFY(page.WaitClick2(QStringLiteral("input"), QStringLiteral("button"), QString(), 2));
        QCOMPARE(page.currentAddress().path(), QStringLiteral("/echo/five.html"));
        QVERIFY(m_nav->load(kInputs));
        QVERIFY(
            page.WaitClick2(QStringLiteral("input"), QStringLiteral("button"), QStringLiteral("plain"), 1));
        QCOMPARE(page.currentAddress().path(), QStringLiteral("/echo/four.html"));
        QVERIFY(m_nav->load(kInputs));
        QVERIFY(page.WaitClick3(QStringLiteral("input"), QStringLiteral("sixth"), 1));
        QCOMPARE(page.currentAddress().path(), QStringLiteral("/echo/4.html"));
        QVERIFY(m_nav->load(kInputs));
        // A click without a target leaves the page where it is, so the InfoCart call that follows
        // still runs on the inputs page, where it finds no link to click either.
        QVERIFY(!page.WaitClick3(QStringLiteral("input"), QStringLiteral("seventh"), 1));
        QVERIFY(!page.WaitClickInfoCartLogin(1));
        m_nav->window().loginActive = false;
    }

    void autoInputFillsEveryMatch()
    {
        QVERIFY(m_nav->load(kInputs));
        // The value carries double quotes and a non-ASCII letter, so a mistake in quoting or
        // encoding on its way into the page would show in the values read back.
        m_nav->page().AutoInput(QStringLiteral("input"), QStringLiteral("text"), QStringLiteral("twin"),
            QStringLiteral("値 \"1\""));
        // getElementsByName returns a node list, which has no map() of its own, so the array's is
        // borrowed. The field "other" is appended to show that a field with another name stayed
        // empty.
        const QVariantList values
            = m_nav
                  ->run(QStringLiteral("Array.prototype.map.call(document.getElementsByName('twin'), "
                                       "function (e) { return e.value; })"
                                       ".concat([document.getElementsByName('other')[0].value])"))
                  .toList();
        QCOMPARE(values, QVariantList({ QStringLiteral("値 \"1\""), QStringLiteral("値 \"1\""), QString() }));
        // No match is no error.
        m_nav->page().AutoInput(
            QStringLiteral("input"), QStringLiteral("text"), QStringLiteral("none"), QStringLiteral("x"));

        // A fill meant for another origin than the page's fills nothing, however close it is.
        for (const QString& origin : { QStringLiteral("http://www.elsewhere.test"),
                 QStringLiteral("https://www.fixture.test"), QStringLiteral("http://www.fixture.tes") }) {
            // Each origin differs from the page's in one part: the host, the scheme, or a missing
            // last letter. A comparison of hosts alone or of prefixes would let one of them
            // through. The origin doubles as the value, so a wrong fill names its cause.
            QVERIFY2(!m_nav->page().AutoInputAt(
                         origin, QStringLiteral("input"), QStringLiteral("text"), QStringLiteral("other"), origin),
                qPrintable(origin));
            QCOMPARE(m_nav->run(QStringLiteral("document.getElementsByName('other')[0].value")).toString(),
                QString());
        }
        // Scheme and host equal to the page's: the fill happens, and the result says so.
        QVERIFY(m_nav->page().AutoInputAt(QStringLiteral("http://www.fixture.test"), QStringLiteral("input"),
            QStringLiteral("text"), QStringLiteral("other"), QStringLiteral("its own")));
        QCOMPARE(m_nav->run(QStringLiteral("document.getElementsByName('other')[0].value")).toString(),
            QStringLiteral("its own"));
    }

    // A page written out again from the DOM would have lower-case tags, a plain quote instead of
    // the entity, and other bytes for the Japanese text, so the exact byte comparison tells the
    // received source from a rebuilt one.
    void getSourceGivesTheBytesAsDelivered()
    {
        QByteArray source;
        QVERIFY(m_nav->load(QStringLiteral("https://www.fixture.test/euc.html")));
        QVERIFY(m_nav->page().GetSource(source));
        // 日本語 in EUC-JP, the entity and the letter case of the tag as the server sent them.
        QVERIFY2(source.contains("<TEXTAREA NAME=\"smp\">&quot;\xC6\xFC\xCB\xDC\xB8\xEC&quot;</TEXTAREA>"),
            source.constData());
        // Taken from what was received, not fetched again.
        QCOMPARE(m_host.requests().filter(QStringLiteral("/euc.html")).size(), 1);

        // Not an HTML document: the caller's text stays.
        QVERIFY(m_nav->load(QStringLiteral("http://www.fixture.test/plain.txt")));
        // Seeded with a new text, since the variable still holds the source of the page before.
        source = "kept";
        QVERIFY(m_nav->page().GetSource(source));
        QCOMPARE(source, QByteArray("kept"));
    }

    void getSourceOfAPostedPageDoesNotPostAgain()
    {
        QVERIFY(m_nav->load(QStringLiteral("http://www.a8.test/")));
        m_nav->window().loginActive = true;
        m_nav->page().AutoInput(QStringLiteral("input"), QStringLiteral("text"), QStringLiteral("login"),
            QStringLiteral("user@fixture"));
        m_nav->page().AutoInput(QStringLiteral("input"), QStringLiteral("password"), QStringLiteral("passwd"),
            QStringLiteral("fixture-pass"));
        // The image button submits the form. The wait for event 2 lets the answer arrive before
        // its source is read.
        QVERIFY(m_nav->page().WaitClick(QStringLiteral("input"), QStringLiteral("image"),
            QStringLiteral("lgin_as_btn"), QString(), 2, 1));
        m_nav->window().loginActive = false;
        QByteArray source;
        QVERIFY(m_nav->page().GetSource(source));
        QVERIFY2(source.contains("asLogoutAction.do"), source.constData());
        // One post is the login itself. A source read that requested the page again would add a
        // second one and log in twice.
        QCOMPARE(m_host.posts().size(), 1);
    }

    void aNewWindowLoadsUnseenThenInTheMainView()
    {
        QVERIFY(m_nav->load(QStringLiteral("http://www.fixture.test/opener.html")));
        m_nav->run(QStringLiteral("document.getElementById('open').click()"));
        const QUrl opened(QStringLiteral("http://www.fixture.test/opened.html"));
        // The click returns before the new window has loaded, so the address is polled until the
        // main view has arrived there.
        QTRY_COMPARE_WITH_TIMEOUT(m_nav->page().currentAddress(), opened, kTestTimeoutMs);
        QCOMPARE(m_nav->find<QWebEngineView>("WebBrowser2")->url(), opened);
        // Two requests for one click: first by the hidden view that receives the new window, then
        // by the main view.
        QCOMPARE(m_host.requests().filter(QStringLiteral("/opened.html")).size(), 2);
    }

    void accessTradePopupCoversTheMainViewUntilItLeavesCategoryInfo()
    {
        const QUrl popupPage(QStringLiteral("http://www.accesstrade.test/popup.html"));
        QVERIFY(m_nav->load(popupPage.toString()));
        m_nav->run(QStringLiteral("document.getElementById('category').click()"));
        QWidget* tab = m_nav->find<QWidget>("TabSheet5");
        QWebEngineView* popup = nullptr;
        // The popup view is created in answer to the click, so the search is repeated, and its
        // result kept, until the view exists.
        QTRY_VERIFY((popup = tab->findChild<QWebEngineView*>(QStringLiteral("WebBrowser3"))) != nullptr);
        // Both conditions are needed: a view that has not begun to load is not loading either, and
        // the address alone may come before the page is complete.
        QTRY_VERIFY(popup->url().toString().contains(QLatin1String("categoryInfo.do"))
            && !popup->page()->isLoading());
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->geometry(), tab->rect());
        QCOMPARE(m_nav->page().currentAddress(), popupPage);

        // A navigation away from the category page: out of sight, and the main view shows it.
        bool clicked = false;
        // The callback shows that the script has run. The test waits for it before going on, as
        // the lambda writes to a local variable.
        popup->page()->runJavaScript(QStringLiteral("document.getElementById('away').click()"),
            [&](const QVariant&) { clicked = true; });
        QTRY_VERIFY(clicked);
        QTRY_COMPARE_WITH_TIMEOUT(m_nav->page().currentAddress(),
            QUrl(QStringLiteral("http://www.accesstrade.test/at/program.html")), kTestTimeoutMs);
        // The popup is only hidden and shrunk to nothing at this point, not deleted, so the
        // pointer can still be used.
        QVERIFY(!popup->isVisible());
        QCOMPARE(popup->size(), QSize(0, 0));

        // Every new window of an AccessTrade page replaces the popup view.
        QVERIFY(m_nav->load(popupPage.toString()));
        // The QPointer turns null when the view is destroyed, which is how the replacement is
        // noticed. The plain pointer "popup" dangles from then on and must not be used.
        QPointer<QWebEngineView> previous(popup);
        m_nav->run(QStringLiteral("document.getElementById('other').click()"));
        QTRY_VERIFY(previous.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(m_nav->page().currentAddress(),
            QUrl(QStringLiteral("http://www.accesstrade.test/at/other.html")), kTestTimeoutMs);
    }

    // First the buttons are clicked before this test has loaded anything: they must neither
    // navigate nor prompt. Then two loads build the history that bBack and bGo move through.
    void navigationButtonsIgnoreWhatTheyCannotDo()
    {
        const QUrl before = m_nav->page().currentAddress();
        m_nav->find<QToolButton>("bBack")->click();
        m_nav->find<QToolButton>("bGo")->click();
        m_nav->find<QToolButton>("bStop")->click();
        // Time for an unwanted navigation to show itself; comparing at once could pass too early.
        QTest::qWait(200);
        QCOMPARE(m_nav->page().currentAddress(), before);
        QVERIFY(m_nav->prompts().records().isEmpty());

        QVERIFY(m_nav->load(kInputs));
        QVERIFY(m_nav->load(QStringLiteral("http://www.fixture.test/echo/0.html")));
        m_nav->find<QToolButton>("bBack")->click();
        QTRY_COMPARE(m_nav->page().currentAddress(), QUrl(kInputs));
        // bGo goes forward in the history. It does not load the address field, which belongs to
        // the inputs page after the step back.
        m_nav->find<QToolButton>("bGo")->click();
        QTRY_COMPARE(
            m_nav->page().currentAddress(), QUrl(QStringLiteral("http://www.fixture.test/echo/0.html")));
    }

    void addressFieldLoadsWhatIsTyped()
    {
        QLineEdit* address = m_nav->find<QLineEdit>("eURL");
        address->setFocus();
        address->setText(kInputs);
        // setText() does not emit returnPressed; the key event stands for the user who confirms
        // the address.
        QTest::keyClick(address, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_nav->page().currentAddress(), QUrl(kInputs), kTestTimeoutMs);
    }

    void certificateErrorsAreNeverAccepted()
    {
        // A host outside the test certificate's names.
        QVERIFY(!m_nav->load(QStringLiteral("https://www.fixture.test.alias.test/")));
    }

private:
    // Declared before the window, so it is destroyed after it, and the window does not outlive the
    // sites it talks to.
    FixtureHost m_host;
    std::unique_ptr<NavigatorWindow> m_nav;
};

int main(int argc, char* argv[])
{
    return test_support::runIsolated<NavigatorPrimitivesTest>(argc, argv);
}

#include "navigator_primitives_test.moc"
