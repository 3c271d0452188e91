// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The auto-login of bLogin for each of the eight services, in a real browser engine against the
// local fixture sites.

#include "core/settings/settings_store.h"
#include "navigator/affiliate_service.h"
#include "tests/navigator/fixture_host.h"
#include "tests/support/isolated_gui_main.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace navigator_test;

namespace {

// Expected on every failing path tested here: a changed page, wrong credentials, a foreign host,
// plain HTTP and a time-out. It is compared as a whole, so the final dot counts.
const QString kFailed = QStringLiteral("ログインできません.");
// What the user types: the fixture accepts these once trimmed.
const QString kTypedId = QStringLiteral("  user@fixture ");
// One leading space and a trailing tab, so an untrimmed password differs from "fixture-pass" at
// both ends.
const QString kTypedPassword = QStringLiteral(" fixture-pass\t");

} // namespace

// All tests share one window and one fixture host. A test points the services at fixture hosts
// with setHosts, drives the real widgets through login, and then reads three places: the prompts
// the user would have seen, the address the page ended on, and the posts that reached the host.
// The service number is at once the index into kAffiliateServices and the tab index.
class AutoLoginTest : public QObject
{
    Q_OBJECT

private slots:
    // When the host does not start, QVERIFY2 returns before the window is created, and Qt Test
    // then runs none of the test functions.
    void initTestCase()
    {
        QString failure;
        QVERIFY2(m_host.start(&failure), qPrintable(failure));
        m_nav = std::make_unique<NavigatorWindow>();
    }

    // Runs before every data row. Several tests redirect a service to a special host, so the
    // regular hosts are written back each time. The logs are cleared last, so a test's request and
    // post counts start at zero.
    void init()
    {
        setHosts(FixtureHost::hosts());
        m_nav->reset();
        m_nav->page().setSettleMs(kLoginSettleMs);
        m_host.clearLogs();
    }

    // m_nav is a member, so without this the window would live until the test object itself is
    // destroyed.
    void cleanupTestCase() { m_nav.reset(); }

    // The landing address is compared in full, scheme and path included, so a login that stops at
    // an intermediate page fails its row.
    void eachServiceLogsInAndLeavesItsPage_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("landing");
        QTest::addColumn<QString>("postedId"); // as it reached the site
        // Decides the second login of the test: true expects one more post, false expects none.
        QTest::addColumn<bool>("logsOutFirst");

        const QString trimmed = QStringLiteral("user@fixture");
        QTest::newRow("Infotop") << 0 << "https://www.infotop.test/afi/item/list" << trimmed << false;
        QTest::newRow("Infocart") << 1 << "https://www.infocart.test/affiliater_admin/get_item_links.php"
                                  << trimmed << false;
        QTest::newRow("Amazon") << 2 << "https://affiliate.amazon.test/home" << trimmed << true;
        QTest::newRow("A8.net") << 3 << "https://www.a8.test/a8v2/asLoginAction.do" << trimmed << true;
        // The one row whose site gets the text as typed, here "  user@fixture " with its three
        // spaces. The test derives the expected password from this too.
        QTest::newRow("Yahoo! Auctions, untrimmed")
            << 4 << "http://auctions.yahoo.test/html/affiliate/index.html" << kTypedId << true;
        QTest::newRow("Moba8") << 5 << "https://www.moba8.test/a8v2/asLoginAction.do" << trimmed << true;
        QTest::newRow("AccessTrade") << 6 << "https://www.accesstrade.test/login.do" << trimmed << true;
        QTest::newRow("Melzo") << 7 << "https://www.melzo.test/pub/" << trimmed << false;
    }

    void eachServiceLogsInAndLeavesItsPage()
    {
        QFETCH(int, service);
        QFETCH(QString, landing);
        QFETCH(QString, postedId);
        QFETCH(bool, logsOutFirst);

        login(service, kTypedId, kTypedPassword);
        // A prompt means that the login failed. The requests the host saw are printed then, since
        // they show how far it got.
        QVERIFY2(
            m_nav->prompts().messages().isEmpty(), qPrintable(m_host.requests().join(QLatin1Char('\n'))));
        QCOMPARE(m_nav->page().currentAddress(), QUrl(landing));
        const QList<QJsonObject> posts = m_host.posts();
        // Exactly one post: a form submitted twice would fail here even though the login succeeds.
        QCOMPARE(posts.size(), 1);
        const QJsonObject form = posts.first().value(QStringLiteral("form")).toObject();
        // Only the values are collected, because the names of the form fields differ between sites
        // and are not what is tested.
        const QStringList values = [&form] {
            QStringList texts;
            for (const QJsonValue& value : form)
                texts << value.toString();
            return texts;
        }();
        QVERIFY2(values.contains(postedId), qPrintable(values.join(QLatin1Char('|'))));
        // An ID expected untrimmed implies an untrimmed password: the Yahoo! Auctions row looks
        // for " fixture-pass\t", the other rows for "fixture-pass".
        const QString postedPassword = postedId == kTypedId ? kTypedPassword : QStringLiteral("fixture-pass");
        QVERIFY2(values.contains(postedPassword), qPrintable(values.join(QLatin1Char('|'))));

        // A second login: the services that keep the session skip the form, the others log
        // out and in afresh.
        m_host.clearLogs();
        login(service, kTypedId, kTypedPassword);
        QVERIFY2(
            m_nav->prompts().messages().isEmpty(), qPrintable(m_host.requests().join(QLatin1Char('\n'))));
        QCOMPARE(m_nav->page().currentAddress(), QUrl(landing));
        // Counts the second login alone, as the logs were cleared before it: 0 for Infotop, which
        // is still logged in, and 1 for Amazon.
        QCOMPARE(m_host.posts().size(), logsOutFirst ? 1 : 0);
    }

    // Each row leaves one field empty or blank and fills the other, so the message and the focus
    // must name the right one. Text of nothing but spaces, tabs or line ends counts as empty.
    void emptyFieldsAreAskedForAndNothingLoads_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        QTest::newRow("no ID") << 0 << ""
                               << "pw"
                               << "インフォトップアフィリエイト：ログインIDを入力してください."
                               << "eITid";
        QTest::newRow("an ID of spaces") << 6 << " \t "
                                         << "pw"
                                         << "アクトレ：ログインIDを入力してください."
                                         << "eATid";
        QTest::newRow("no password") << 2 << "id"
                                     << ""
                                     << "アマゾンアフィリエイト：ログインパスワードを入力してください."
                                     << "eAMpass";
        QTest::newRow("a blank password") << 7 << "id"
                                          << "  \r\n"
                                          << "メルぞう：ログインパスワードを入力してください."
                                          << "eMZpass";
    }

    void emptyFieldsAreAskedForAndNothingLoads()
    {
        QFETCH(int, service);
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        login(service, id, password);
        QCOMPARE(m_nav->prompts().messages(), QStringList { message });
        // focusWidget gives the child that last took the focus within the window, so the check
        // holds even if the window is not the active one.
        QCOMPARE(m_nav->window().focusWidget()->objectName(), focus);
        // A load would reach the host a little later. Without this wait the empty request list
        // could be read before a wrongly started load shows up.
        QTest::qWait(200);
        QCOMPARE(m_host.requests(), QStringList());
    }

    void aChangedLoginPageFailsAtOnce_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("host");

        // The form is there but its button is not.
        QTest::newRow("Infotop without its button") << 0 << "changed.infotop.test";
        // Neither the logged-in nor the login-form marker.
        QTest::newRow("Infocart without its form") << 1 << "www.elsewhere.test";
    }

    // The expression that sets the host knows two services: 0 changes Infotop, and any other
    // number changes Infocart. A row for a third service needs its own case.
    void aChangedLoginPageFailsAtOnce()
    {
        QFETCH(int, service);
        QFETCH(QString, host);
        navigator::ServiceHosts hosts = FixtureHost::hosts();
        (service == 0 ? hosts.infotopSite : hosts.infocartSite) = host;
        setHosts(hosts);
        // Long waits: a failure has to come from the page, not from a time-out.
        m_nav->page().setWaitTimeoutMs(60000);
        // Cleared so that the flag read after the login can only come from this login.
        m_nav->page().timedOut = false;
        login(service, kTypedId, kTypedPassword);
        QCOMPARE(m_nav->prompts().messages(), QStringList { kFailed });
        QVERIFY(!m_nav->page().timedOut);
        // No post may leave the browser, since the page was not recognised as the service's login
        // form.
        QCOMPARE(m_host.posts().size(), 0);
    }

    // "停止" of a link check (or a load that could not start) leaves the stop request set; a
    // login started afterwards still waits for its pages.
    void aStopOfAnEarlierJobDoesNotEndTheLogin()
    {
        // Set directly on the window, as a stopped job would have left it.
        m_nav->window().stopRequest = true;
        login(0, kTypedId, kTypedPassword);
        QVERIFY2(
            m_nav->prompts().messages().isEmpty(), qPrintable(m_host.requests().join(QLatin1Char('\n'))));
        QCOMPARE(
            m_nav->page().currentAddress(), QUrl(QStringLiteral("https://www.infotop.test/afi/item/list")));
        // The post shows that the login really went through the form and did not end early without
        // a message.
        QCOMPARE(m_host.posts().size(), 1);
    }

    // The single post shows that the form was sent and refused by the site, and that the login did
    // not try again after the refusal.
    void wrongCredentialsFail()
    {
        login(3, QStringLiteral("user@fixture"), QStringLiteral("wrong"));
        QCOMPARE(m_nav->prompts().messages(), QStringList { kFailed });
        QCOMPARE(m_host.posts().size(), 1);
    }

    // The first column is the host set for Infotop, the second the host on which its login page
    // turns up. In the second row the landing host starts with the configured one, so a comparison
    // of beginnings alone would accept it; the whole host has to match.
    void aPasswordGoesOnlyToItsServicesHost_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("landing");
        QTest::newRow("another host") << "moved.infotop.test"
                                      << "www.elsewhere.test";
        // An address that begins with the service's own.
        QTest::newRow("a look-alike host") << "lookalike.infotop.test"
                                           << "lookalike.infotop.test.evil.test";
    }

    void aPasswordGoesOnlyToItsServicesHost()
    {
        // The login page turns up on another host, which looks the same.
        QFETCH(QString, service);
        QFETCH(QString, landing);
        navigator::ServiceHosts hosts = FixtureHost::hosts();
        hosts.infotopSite = service;
        setHosts(hosts);
        login(0, kTypedId, kTypedPassword);
        QCOMPARE(m_nav->prompts().messages(), QStringList { kFailed });
        // Makes sure the browser did arrive at the foreign host. Otherwise the failure could have
        // another cause and the test would prove nothing.
        QCOMPARE(m_nav->page().currentAddress().host(), landing);
        QCOMPARE(m_host.posts().size(), 0);
        // Beyond not being sent, the ID and password must not even be filled in, because scripts
        // of the foreign page could read them. Two empty strings are expected, so a page with
        // fewer than two inputs fails as well.
        QCOMPARE(inputValues().mid(0, 2), (QStringList { QString(), QString() }));
    }

    void aLoginPageOverPlainHttpGetsNothing_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<QString>("host");

        // Hosts whose TLS side sends the browser on to the same form over plain HTTP.
        QTest::newRow("A8.net") << 3 << "plain.a8.test";
        QTest::newRow("Moba8") << 5 << "plain.moba8.test";
        QTest::newRow("AccessTrade") << 6 << "plain.accesstrade.test";
        QTest::newRow("Melzo") << 7 << "plain.melzo.test";
        QTest::newRow("Infotop") << 0 << "plain.infotop.test";
    }

    void aLoginPageOverPlainHttpGetsNothing()
    {
        QFETCH(int, service);
        QFETCH(QString, host);
        navigator::ServiceHosts hosts = FixtureHost::hosts();
        // Indexed by the service number. Services 1, 2 and 4 have no row in the data and hold
        // nullptr; a new row for one of them needs its pointer here first, as the next statement
        // dereferences the entry. The pointers refer to the local hosts, so they must be used
        // before setHosts is called.
        QString* const setting[] = { &hosts.infotopSite, nullptr, nullptr, &hosts.a8Site, nullptr,
            &hosts.moba8Site, &hosts.accessTradeTop, &hosts.melzoSite };
        *setting[service] = host;
        setHosts(hosts);
        login(service, kTypedId, kTypedPassword);
        QCOMPARE(m_nav->prompts().messages(), QStringList { kFailed });
        // The scheme and the host together prove that the downgrade took place and that the
        // refusal was made on the plain HTTP page.
        QCOMPARE(m_nav->page().currentAddress().scheme(), QStringLiteral("http"));
        QCOMPARE(m_nav->page().currentAddress().host(), host);
        QCOMPARE(m_host.posts().size(), 0);
        QCOMPARE(inputValues().mid(0, 2), (QStringList { QString(), QString() }));
    }

    void theRunningLoginKeepsItsServiceWhenTheTabChanges()
    {
        auto* tabs = m_nav->find<QTabWidget>("PageControl4");
        // The click in login returns only when the login has ended, so the change of tab has to
        // come from a timer that fires while the login is processing events.
        QTimer::singleShot(300, tabs, [tabs] { tabs->setCurrentIndex(7); });
        login(0, kTypedId, kTypedPassword);
        QCOMPARE(m_nav->prompts().messages(), QStringList());
        QCOMPARE(
            m_nav->page().currentAddress(), QUrl(QStringLiteral("https://www.infotop.test/afi/item/list")));
        // login selects tab 0, so 7 shows that the timer fired during the login and that the login
        // did not switch the tab back.
        QCOMPARE(tabs->currentIndex(), 7);
    }

    // While it runs the login names its service beside the button; a page that never ends
    // its load ends the login with the failure message when the wait runs out.
    void aLoginShowsItsStateAndATimeOutFails()
    {
        navigator::ServiceHosts hosts = FixtureHost::hosts();
        hosts.amazonShop = QString::fromLatin1(FixtureHost::kSilentHost);
        setHosts(hosts);
        // One second keeps the test short; the silent host uses up the whole wait.
        m_nav->page().setWaitTimeoutMs(1000);
        auto* const state = m_nav->find<QLabel>("lLoginState");
        // The label is empty again once login returns, so its text is recorded whenever a page
        // load starts.
        QStringList seen;
        const auto started = connect(m_nav->page().mainView()->page(), &QWebEnginePage::loadStarted, this,
            [&] { seen << state->text(); });
        login(2, kTypedId, kTypedPassword);
        // The slot holds references to local variables, so the connection must not outlive this
        // function.
        disconnect(started);
        // Has to come before first(), which needs a list that is not empty.
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.first(), QStringLiteral("アマゾンアフィリエイト：ログイン中…"));
        QCOMPARE(m_nav->prompts().messages(), QStringList { kFailed });
        QCOMPARE(state->text(), QString());
        QCOMPARE(m_host.posts().size(), 0);
    }

private:
    // The values of the shown page's inputs, in document order.
    QStringList inputValues()
    {
        QStringList values;
        // The collection of inputs has no map method of its own, so the one of Array is borrowed;
        // the result is a plain array of strings. A result that is no list becomes an empty one,
        // and the comparisons in the tests then fail.
        const QVariantList inputs
            = m_nav
                  ->run(QStringLiteral("Array.prototype.map.call(document.getElementsByTagName('input'), "
                                       "function (e) { return e.value; })"))
                  .toList();
        for (const QVariant& value : inputs)
            values << value.toString();
        return values;
    }

    // The hosts are stored first and then reloaded, because reloadHosts takes no argument. A
    // failed QVERIFY here, as in login, is recorded but leaves only this helper, not the test that
    // called it.
    void setHosts(const navigator::ServiceHosts& hosts)
    {
        settings::SettingsStore store;
        QVERIFY(navigator::writeServiceHosts(store, hosts).ok());
        m_nav->page().reloadHosts();
    }

    // Types the ID and the password of the service, selects its tab and clicks bLogin; the
    // login has ended when the click returns. Afterwards the page is idle again.
    void login(int service, const QString& id, const QString& password)
    {
        const navigator::AffiliateService& row
            = navigator::kAffiliateServices[static_cast<std::size_t>(service)];
        auto* tabs = m_nav->find<QTabWidget>("PageControl4");
        // Hidden tabs keep their pages and procedures; shown, the user reaches them.
        tabs->setTabVisible(service, true);
        tabs->setCurrentIndex(service);
        // setText replaces what an earlier login typed, so a test can call login twice.
        m_nav->find<QLineEdit>(row.keys().idBox)->setText(id);
        m_nav->find<QLineEdit>(row.keys().passwordBox)->setText(password);
        auto* button = m_nav->find<QPushButton>("bLogin");
        // click() does nothing on a disabled button, and the test would then read the results of a
        // login that never ran.
        QVERIFY(button->isEnabled());
        button->click();
        QVERIFY(button->isEnabled());
        // Checked after every login, failed ones included: the button is usable again and no login
        // is marked as running.
        QVERIFY(!m_nav->window().loginActive);
        if (!row.shown)
            tabs->setTabVisible(service, false);
    }

    // Declared before m_nav and therefore destroyed after it, so the host outlives the window that
    // loads from it.
    FixtureHost m_host;
    std::unique_ptr<NavigatorWindow> m_nav;
};

int main(int argc, char* argv[])
{
    return test_support::runIsolated<AutoLoginTest>(argc, argv);
}

#include "auto_login_test.moc"
