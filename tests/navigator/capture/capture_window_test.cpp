// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The link capture through the real main window and a real browser engine (offscreen) against
// the local fixture sites: the monitor shows bGetUrl on link pages of the selected service, a
// click takes the link into the shortening page, and Melzo's books go through "e-Book一覧".

#include "navigator/capture_page.h"
#include "navigator/tfrm_ebooks.h"
#include "tests/navigator/fixture_host.h"
#include "tests/support/isolated_gui_main.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace navigator_test;

namespace {

// The monitor's interval in the tests; the program's is 1000 ms.
constexpr int kTestMonitorMs = 100;

// The values are the tab indexes of PageControl4: selectService hands them to setCurrentIndex
// unchanged, so their order must follow the order of the tabs.
enum Service
{
    Infotop = 0,
    Infocart = 1,
    Amazon = 2,
    A8 = 3,
    YahooAuctions = 4,
    Moba8 = 5,
    AccessTrade = 6,
    Melzo = 7,
};

} // namespace

// All tests share one fixture host and one main window, and init brings the window back to a known
// state before each of them. A test selects a service tab, loads a fixture page, waits for the
// monitor to show or hide bGetUrl, clicks, and reads the fields of the shortening page.
class CaptureWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // The host starts first because start sets the environment the browser engine reads when it
    // comes up, and the NavigatorWindow constructor already loads a page. The raw pointers can be
    // taken only once that window exists.
    void initTestCase()
    {
        QString failure;
        QVERIFY2(m_host.start(&failure), qPrintable(failure));
        m_nav = std::make_unique<NavigatorWindow>();
        m_ebooks = &m_nav->windows().frmEbooks();
        m_capture = &m_nav->windows().capturePage();
        // With a tick every 100 ms, the 3000 ms waits below leave room for about 30 ticks of the
        // monitor, where the program's own interval would allow about three.
        m_nav->find<QTimer>("TimKansi")->setInterval(kTestMonitorMs);
    }

    // Besides the reset, this sets up a state that a capture has to change, so that no check can
    // pass on what was there before.
    void init()
    {
        m_nav->reset();
        m_nav->find<QTabWidget>("PageControl1")->setCurrentWidget(m_nav->find<QWidget>("TabSheet5"));
        // A successful capture must bring this control to index 0, so the test starts it on
        // another page.
        m_nav->find<QTabWidget>("PageControl2")->setCurrentIndex(1);
        // The old text shows whether a field was really cleared: without it, an untouched field
        // would look the same as an emptied one.
        for (const char* name : { "eOrgURL", "eBiko", "eTinyURL" })
            m_nav->find<QLineEdit>(name)->setText(QStringLiteral("前の値"));
    }

    // The window goes here rather than with the test object, since its destructor still runs the
    // event loop for half a second and needs the application alive.
    void cleanupTestCase() { m_nav.reset(); }

    // Covers both things that can change the verdict: a new page under the same tab, and another
    // tab over the same page.
    void buttonFollowsThePageAndTheServiceTab()
    {
        QPushButton* bGetUrl = button();
        selectService(A8);
        QVERIFY(m_nav->load(QStringLiteral("http://www.a8.test/a8v2/asLinkcode.do")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 3000);

        QVERIFY(m_nav->load(QStringLiteral("http://www.fixture.test/plain.html")));
        QTRY_VERIFY_WITH_TIMEOUT(!shown(), 3000);
        // A navigation while the engine saves the page for the monitor would be cancelled.
        QTRY_VERIFY(m_capture->monitorHasSource());

        QVERIFY(m_nav->load(QStringLiteral("http://www.a8.test/a8v2/asLinkcode.do")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 3000);
        // The same page judged by another service's rule.
        selectService(AccessTrade);
        QTRY_VERIFY_WITH_TIMEOUT(!shown(), 3000);
        // Nothing is loaded between the two tab changes, so the button can come back only if the
        // monitor judges the page already open again.
        selectService(A8);
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 3000);
        QCOMPARE(bGetUrl->text(), QStringLiteral("このアフィリエイトリンクを短縮"));
    }

    // Links are compared literally. The Infotop and AccessTrade rows expect "&amp;" in the link
    // but a plain "&" in the memo, so decoding the link, or leaving the memo encoded, fails them.
    void clickTakesTheLinkIntoTheShorteningPage_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("memo");
        QTest::newRow("Infotop, EUC-JP")
            << int(Infotop) << QStringLiteral("https://www.infotop.test/afi/item/link?id_i=12")
            << QStringLiteral("http://www.infotop.test/click.php?aid=345&amp;iid=6")
            << QStringLiteral("ダイエット教材 & 特典");
        QTest::newRow("Infocart, EUC-JP")
            << int(Infocart)
            << QStringLiteral("https://www.infocart.test/affiliater_admin/get_item_link.php?i=9")
            << QStringLiteral("http://www.infocart.test/af.php?i=9") << QStringLiteral("情報 & 教材");
        QTest::newRow("Amazon, UTF-8")
            << int(Amazon) << QStringLiteral("https://www.amazon.test/associates/linkcode.html")
            << QStringLiteral("https://www.amazon.test/gp/product/B0001?tag=me-22")
            << QStringLiteral("本のタイトル");
        QTest::newRow("A8.net, EUC-JP")
            << int(A8) << QStringLiteral("http://www.a8.test/a8v2/asLinkcode.do")
            << QStringLiteral("http://px.a8.test/svt/ejp?a8mat=2") << QStringLiteral("お試しセット");
        QTest::newRow("Yahoo! Auctions, EUC-JP")
            << int(YahooAuctions) << QStringLiteral("http://auctions.yahoo.test/html/affiliate/link.html")
            << QStringLiteral("http://auctions.yahoo.test/item?a=1&b=2")
            << QStringLiteral("中古カメラ & レンズ");
        QTest::newRow("Moba8, EUC-JP")
            << int(Moba8) << QStringLiteral("http://www.moba8.test/linkcode.html")
            << QStringLiteral("http://px.moba8.test/c?m=5") << QStringLiteral("着うた無料");
        QTest::newRow("AccessTrade, UTF-8")
            << int(AccessTrade) << QStringLiteral("http://www.accesstrade.test/at/linkcode.html")
            << QStringLiteral("https://h.accesstrade.test/sp/cc?rk=0100&amp;sub=2")
            << QStringLiteral("英会話 & 留学");
    }

    void clickTakesTheLinkIntoTheShorteningPage()
    {
        QFETCH(int, service);
        QFETCH(QString, address);
        QFETCH(QString, link);
        QFETCH(QString, memo);
        selectService(service);
        QVERIFY(m_nav->load(address));
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 3000);

        button()->click();
        // There is no wait after the click, so link and memo must be in place when click()
        // returns.
        QVERIFY(m_nav->prompts().records().isEmpty());
        QCOMPARE(field("eOrgURL"), link);
        QCOMPARE(field("eBiko"), memo);
        // init put text here, so an empty field means the capture dropped the short address
        // belonging to the previous link.
        QVERIFY(field("eTinyURL").isEmpty());
        QCOMPARE(m_nav->find<QTabWidget>("PageControl1")->currentIndex(), 0);
        QCOMPARE(m_nav->find<QTabWidget>("PageControl2")->currentIndex(), 0);
    }

    // Known as a link page by its address, but without the link: the fields stay cleared.
    void aLinkPageWithoutTheLinkIsAnError()
    {
        selectService(Infotop);
        // The second "?" belongs to the query: the path is /afi/item/nolink and the query is
        // link?id_i=1. The address thus contains "link?id_i=" just as the good Infotop address
        // does.
        QVERIFY(m_nav->load(QStringLiteral("https://www.infotop.test/afi/item/nolink?link?id_i=1")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 3000);
        button()->click();
        QCOMPARE(m_nav->prompts().messages(), QStringList { QStringLiteral("URL取得エラー") });
        for (const char* name : { "eOrgURL", "eBiko", "eTinyURL" })
            QVERIFY2(field(name).isEmpty(), name);
        QCOMPARE(m_nav->find<QTabWidget>("PageControl1")->currentWidget(), m_nav->find<QWidget>("TabSheet5"));
    }

    // The column how picks the action inside the list. An empty link also marks the row in which
    // no book is taken.
    void melzoBooksAreChosenInTheList_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("memo");
        QTest::newRow("OK takes the first row") << "ok"
                                                << "http://www.melzo.test/r/1"
                                                << "痩せる習慣";
        QTest::newRow("double-click takes that row") << "double-click"
                                                     << "http://www.melzo.test/r/2"
                                                     << "副業入門";
        QTest::newRow("Cancel takes nothing") << "cancel"
                                              << ""
                                              << "";
    }

    void melzoBooksAreChosenInTheList()
    {
        QFETCH(QString, how);
        QFETCH(QString, link);
        QFETCH(QString, memo);
        selectService(Melzo);
        QVERIFY(m_nav->load(QStringLiteral("http://www.melzo.test/pub/books.html")));
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 3000);

        QStringList rows;
        // This must come before the click, because click() returns only after the list has closed.
        // The lambda runs from inside that call and fills rows on the way.
        whileTheListIsOpen([&](QTreeWidget* list) {
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows << list->topLevelItem(i)->text(0) + QLatin1Char(' ') + list->topLevelItem(i)->text(1);
            if (how == QLatin1String("ok")) {
                QTest::mouseClick(dialogButton("bOK"), Qt::LeftButton);
            } else if (how == QLatin1String("double-click")) {
                // visualItemRect gives viewport coordinates, so the mouse events go to the
                // viewport and not to the tree itself. Item 1 is the second book, which tells this
                // case apart from the one where OK takes the first.
                const QPoint row = list->visualItemRect(list->topLevelItem(1)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
            } else {
                QTest::mouseClick(dialogButton("bCancel"), Qt::LeftButton);
            }
        });
        button()->click();
        QVERIFY(!m_ebooks->isVisible());
        QCOMPARE(rows,
            QStringList({ QStringLiteral("痩せる習慣 http://www.melzo.test/r/1"),
                QStringLiteral("副業入門 http://www.melzo.test/r/2") }));
        QCOMPARE(field("eOrgURL"), link);
        QCOMPARE(field("eBiko"), memo);
        // This holds for Cancel too, although init filled the field, so the clearing does not
        // depend on a book being chosen.
        QVERIFY(field("eTinyURL").isEmpty());
        // For Cancel the link is empty and taken is false, so PageControl1 must be on some page
        // other than 0; for the other two rows it must have moved to page 0.
        const bool taken = !link.isEmpty();
        QCOMPARE(m_nav->find<QTabWidget>("PageControl1")->currentIndex() == 0, taken);
    }

    // The page changed after the button showed: an empty list, and "短縮" says so.
    void aMelzoPageWithoutBooksOpensAnEmptyList()
    {
        selectService(Melzo);
        QVERIFY(m_nav->load(QStringLiteral("http://www.melzo.test/pub/nobooks.html")));
        QTRY_VERIFY_WITH_TIMEOUT(!shown(), 3000);
        // Starting at -1 separates a list that never opened from one that opened with 0 rows.
        int rows = -1;
        whileTheListIsOpen([&](QTreeWidget* list) {
            rows = list->topLevelItemCount();
            QTest::mouseClick(dialogButton("bOK"), Qt::LeftButton);
            // OK without a selection must leave the list open, which is why Cancel has to follow.
            // A failing QVERIFY leaves only this lambda, not the test function.
            QVERIFY(m_ebooks->isVisible());
            QTest::mouseClick(dialogButton("bCancel"), Qt::LeftButton);
        });
        // The button is hidden by now, but click() needs only an enabled button, so the capture
        // still runs; a simulated mouse click would depend on the button being on screen.
        button()->click();
        QCOMPARE(rows, 0);
        QCOMPARE(m_nav->prompts().messages(), QStringList { QStringLiteral("選択されていません.") });
        QVERIFY(field("eOrgURL").isEmpty());
    }

private:
    QPushButton* button() const { return m_nav->find<QPushButton>("bGetUrl"); }
    // isHidden reports the button's own state. isVisible would also be false whenever the tab page
    // holding the button is not in front.
    bool shown() const { return !button()->isHidden(); }
    QString field(const char* name) const { return m_nav->find<QLineEdit>(name)->text(); }
    void selectService(int index) { m_nav->find<QTabWidget>("PageControl4")->setCurrentIndex(index); }
    QPushButton* dialogButton(const char* name) const
    {
        return m_ebooks->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Runs inside the modal list once it shows; the dialog must be closed by then.
    void whileTheListIsOpen(std::function<void(QTreeWidget*)> inside)
    {
        // A repeating timer is used because the list is not open yet when this is called. Its
        // ticks are then served by the event loop of the modal list.
        auto* poll = new QTimer(m_ebooks);
        poll->setInterval(20);
        connect(poll, &QTimer::timeout, m_ebooks, [this, poll, inside = std::move(inside)] {
            if (!m_ebooks->isVisible())
                return;
            // Stopped before inside runs, so that a later tick cannot enter it a second time. The
            // deletion is deferred because this code is running from the timer's own signal, and
            // the connection holding the lambda goes with the timer.
            poll->stop();
            poll->deleteLater();
            inside(m_ebooks->findChild<QTreeWidget*>(QStringLiteral("LvItiran")));
            // A list left open would keep the click that opened it from returning, and the test
            // would hang.
            if (m_ebooks->isVisible())
                m_ebooks->reject();
        });
        poll->start();
    }

    // Declared before m_nav, so it is destroyed after it and the sites outlast the window that
    // talks to them.
    FixtureHost m_host;
    std::unique_ptr<NavigatorWindow> m_nav;
    // Both pointers are borrowed from the windows m_nav owns and are valid only until
    // cleanupTestCase resets it.
    TfrmEbooks* m_ebooks = nullptr;
    CapturePage* m_capture = nullptr;
};

int main(int argc, char* argv[])
{
    return test_support::runIsolated<CaptureWindowTest>(argc, argv);
}

#include "capture_window_test.moc"
