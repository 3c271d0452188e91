// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/auto_login.h"

#include "core/main_window/tabs/navigator_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/widgets/cb_edit_ex.h"
#include "navigator/affiliate_service.h"
#include "navigator/messages.h"
#include "navigator/navigator_page.h"
#include "navigator/service_addresses.h"
#include "navigator/service_hosts.h"
#include "platform/prompts.h"
#include "platform/text/markup_helpers.h"
#include "platform/text_trim.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

#include <exception>
#include <string>

namespace navigator {

namespace {

// Logs the user in to the service of the current tab by driving the main view through that
// service's pages. A click checks the two boxes, sets the shared state and runs the procedure at
// the tab's index; the procedure loads pages, fills the form through fillLogin, clicks and looks
// for a marker in the page source that tells a logged-in page. The waits run the event loop, so
// the window stays alive in between and the state must hold until the procedure returns. Failures
// meet in fail(), which shows the message.
QString https(const QString& host, const char* path)
{
    return httpsAddress(host, QLatin1String(path));
}

QString http(const QString& host, const char* path)
{
    return httpAddress(host, QLatin1String(path));
}

bool contains(const QByteArray& source, const char* marker)
{
    return source.contains(marker);
}

} // namespace

// The page is the QObject parent, so it deletes this object if nothing else has done so before.
AutoLogin::AutoLogin(NavigatorPage& page)
    : QObject(&page)
    , m_page(page)
{
    PageControl4 = page.window().navigatorTab().PageControl4();
    bLogin = page.window().navigatorTab().bLogin();
    connect(bLogin, &QPushButton::clicked, this, &AutoLogin::bLoginClick);
}

AutoLogin::~AutoLogin() = default;

QString AutoLogin::idText() const
{
    // Reads the box of m_service at the moment of the call, so text edited while a procedure waits
    // is what gets filled in.
    return m_page.window().navigatorTab().idBox(static_cast<std::size_t>(m_service))->text();
}

QString AutoLogin::passwordText() const
{
    return m_page.window().navigatorTab().passwordBox(static_cast<std::size_t>(m_service))->text();
}

QString AutoLogin::trimmedId() const
{
    return text::plainTrimmed(idText());
}

QString AutoLogin::trimmedPassword() const
{
    return text::plainTrimmed(passwordText());
}

void AutoLogin::bLoginClick()
{
    const int index = PageControl4->currentIndex();
    // currentIndex() is -1 when there is no tab; the upper bound protects the table and the
    // procedure array below.
    if (index < 0 || index >= kAffiliateServiceCount)
        return;
    const AffiliateService& service = kAffiliateServices[static_cast<std::size_t>(index)];
    TfrmMain& window = m_page.window();
    // Must be set before trimmedId() and trimmedPassword(), which find their boxes through it.
    m_service = index;
    // Blanks alone count as missing, also for login_proc05, which later sends the text untrimmed.
    if (trimmedId().isEmpty()) {
        window.prompts().message(idMessage(service));
        window.navigatorTab().idBox(static_cast<std::size_t>(index))->setFocus();
        return;
    }
    if (trimmedPassword().isEmpty()) {
        window.prompts().message(passwordMessage(service));
        window.navigatorTab().passwordBox(static_cast<std::size_t>(index))->setFocus();
        return;
    }

    // The waits handle user events, so with the button enabled a second click could start a login
    // inside this one.
    bLogin->setEnabled(false);
    window.navigatorTab().loginState()->setText(loggingInText(service));
    m_failShown = false;
    window.loginActive = true;
    // A stop of an earlier job (the link check's "停止", a load that could not start) is not
    // this login's: left set, every wait of it would return at once.
    window.stopRequest = false;
    // Stays detached across all steps; the waits detach it again themselves, and only ~Idle
    // attaches it.
    m_page.detachAddressSync();
    // Back to idle whatever happens inside the procedure.
    struct Idle
    {
        AutoLogin& login;
        // Runs when bLoginClick returns, thus after the time-out check at its end: the button
        // stays disabled until the call for a failure message has returned.
        ~Idle()
        {
            login.m_page.window().loginActive = false;
            login.m_page.window().navigatorTab().loginState()->clear();
            login.m_page.attachAddressSync();
            login.bLogin->setEnabled(true);
        }
    } idle { *this };

    using Procedure = void (AutoLogin::*)();
    // Same order as kAffiliateServices: the tab at index 5 runs login_proc06.
    static constexpr Procedure procedures[kAffiliateServiceCount]
        = { &AutoLogin::login_proc01, &AutoLogin::login_proc02, &AutoLogin::login_proc03,
              &AutoLogin::login_proc04, &AutoLogin::login_proc05, &AutoLogin::login_proc06,
              &AutoLogin::login_proc07, &AutoLogin::login_proc08 };
    // Qt does not support exceptions thrown out of a slot through its event handling, so a
    // standard exception ends here as a failed login.
    try {
        (this->*procedures[index])();
    } catch (const std::exception&) {
        fail();
    }
    // A wait that ran out of time ends the login as failed, not silently, whichever step it was.
    if (m_page.timedOut && !m_failShown)
        fail();
}

void AutoLogin::fail()
{
    // Tells bLoginClick that the user knows already; without it a click that timed out would bring
    // the message twice.
    m_failShown = true;
    m_page.window().prompts().message(msg::loginFailed.toString());
}

void AutoLogin::readSource(QByteArray& source)
{
    // The result is dropped on purpose of the callers' marker checks: after a failed first read
    // the text is empty, so no marker is found.
    m_page.GetSource(source);
}

bool AutoLogin::fillLogin(const QString& host, const QString& idType, const QString& idName,
    const QString& id, const QString& passwordName, const QString& password)
{
    // A password goes only into a page of its own service, and only over TLS: a login page that
    // turned up on any other host (a redirect elsewhere) or over plain HTTP (where anyone on the
    // way can answer in the service's name) gets nothing.
    const QString origin = https(host, "");
    const QUrl current = m_page.currentAddress();
    if (current.scheme() != QLatin1String("https")
        || current
                .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                .toString(QUrl::StripTrailingSlash)
            != origin)
        return false;
    // Filling the ID reports nothing; the result of this method comes from the password alone.
    m_page.AutoInput(QStringLiteral("input"), idType, idName, id);
    // The origin goes along into the fill script because looking up the inputs runs the event
    // loop, and the page may change after the check above. True also comes back when no password
    // input matches; the marker check after the click has to catch that.
    return m_page.AutoInputAt(
        origin, QStringLiteral("input"), QStringLiteral("password"), passwordName, password);
}

// Infotop; the source is used as delivered.
void AutoLogin::login_proc01()
{
    const QString host = m_page.hosts().infotopSite;
    // Event 2 ends the wait at navigation-complete, other values at document-complete. The plain
    // return leaves the message to bLoginClick, which shows it after a time-out but not after a
    // stop.
    if (!m_page.WaitNavigate(https(host, "/afi/auth/login"), 2))
        return;
    QByteArray source;
    readSource(source);
    // With the logout link present a session is still open, and the form is skipped.
    if (!contains(source, R"(href="/afi/loginform/logout")")) {
        if (!contains(source, R"(action="/afi/loginform/login")"))
            return fail();
        if (!fillLogin(host, QStringLiteral("text"), QStringLiteral("pds[id_txt]"), trimmedId(),
                QStringLiteral("pds[pw_txt]"), trimmedPassword()))
            return fail();
        if (!m_page.WaitClick(QStringLiteral("input"), QStringLiteral("submit"), QString(),
                QStringLiteral("ログイン"), 2, 1))
            return fail();
    }
    // Loaded with or without the form step, so that one check of the logout link covers both ways.
    if (!m_page.WaitNavigate(https(host, "/afi/order/"), 2))
        return;
    readSource(source);
    if (!contains(source, R"(href="/afi/loginform/logout")"))
        return fail();
    // The login is already confirmed, so the result is not needed here; a time-out is still
    // reported by bLoginClick.
    m_page.WaitNavigate(https(host, "/afi/item/list"), 2);
}

// Infocart; every source read is converted from EUC-JP to Shift-JIS.
void AutoLogin::login_proc02()
{
    const QString host = m_page.hosts().infocartSite;
    const QString admin = https(host, "/affiliater_admin/");
    if (!m_page.WaitNavigate(admin, 2))
        return;
    QByteArray delivered;
    readSource(delivered);
    std::string source = text::EucToSjis(delivered.toStdString());
    if (source.find(R"(/logout.php">)") == std::string::npos) {
        if (source.find(R"(id="form_login")") == std::string::npos)
            return fail();
        if (!fillLogin(host, QStringLiteral("text"), QStringLiteral("login_id"), trimmedId(),
                QStringLiteral("login_pass"), trimmedPassword()))
            return fail();
        // The login control is a link here, so this wait searches the "a" elements instead of the
        // inputs.
        if (!m_page.WaitClickInfoCartLogin(2))
            return fail();
    }
    // The same page once more: its source now has to show the logout link.
    if (!m_page.WaitNavigate(admin, 2))
        return;
    readSource(delivered);
    source = text::EucToSjis(delivered.toStdString());
    if (source.find(R"(/logout.php">)") == std::string::npos)
        return fail();
    m_page.WaitNavigate(https(host, "/affiliater_admin/get_item_links.php"), 2);
}

// Amazon; the source is used as delivered.
void AutoLogin::login_proc03()
{
    const ServiceHosts& hosts = m_page.hosts();
    // Logging out first keeps a session left open from passing for a login with the ID in the box.
    if (!m_page.WaitNavigate(https(hosts.amazonAssociates, "/logout"), 2))
        return;
    if (!m_page.WaitNavigate(amazonSignInAddress(hosts), 1))
        return;
    // The form must be on the shop host, while the logout and the final check use the associates
    // host.
    if (!fillLogin(hosts.amazonShop, QStringLiteral("email"), QStringLiteral("email"), trimmedId(),
            QStringLiteral("password"), trimmedPassword()))
        return fail();
    if (!m_page.WaitClick(QStringLiteral("input"), QStringLiteral("submit"), QString(), QString(), 2, 1))
        return fail();
    if (!m_page.WaitNavigate(https(hosts.amazonAssociates, "/home"), 2))
        return;
    QByteArray source;
    readSource(source);
    if (!contains(source, R"(href="/logout")"))
        return fail();
}

// A8.net; the source is used as delivered.
void AutoLogin::login_proc04()
{
    logoutFirstLogin(m_page.hosts().a8Site, QStringLiteral("image"), QStringLiteral("lgin_as_btn"));
}

void AutoLogin::logoutFirstLogin(const QString& host, const QString& buttonType, const QString& buttonName)
{
    // There is no check for an open session: the logout comes first, so the marker looked for at
    // the end speaks for the login made here.
    if (!m_page.WaitNavigate(http(host, "/a8v2/asLogoutAction.do"), 2))
        return;
    // The login form over TLS, as every service offers it.
    if (!m_page.WaitNavigate(https(host, "/"), 2))
        return;
    if (!fillLogin(host, QStringLiteral("text"), QStringLiteral("login"), trimmedId(),
            QStringLiteral("passwd"), trimmedPassword()))
        return fail();
    if (!m_page.WaitClick(QStringLiteral("input"), buttonType, buttonName, QString(), 2, 1))
        return fail();
    QByteArray source;
    readSource(source);
    if (!contains(source, "asLogoutAction.do"))
        return fail();
}

// Yahoo! Auctions; here every failed load fails with the message.
void AutoLogin::login_proc05()
{
    const ServiceHosts& hosts = m_page.hosts();
    if (!m_page.WaitNavigate(http(hosts.yahooPortal, "/"), 2))
        return fail();
    QByteArray source;
    // Calls GetSource directly because a failed read must end this login, which readSource would
    // not tell.
    if (!m_page.GetSource(source))
        return fail();
    const bool loggedIn = QString::fromUtf8(source).contains(QLatin1String(R"(href="r/pl2")"));
    if (loggedIn && !m_page.WaitNavigate(yahooLogoutAddress(hosts), 2))
        return fail();
    if (!m_page.WaitNavigate(yahooLogoutAddress(hosts), 2))
        return fail();
    if (!m_page.WaitNavigate(yahooLoginAddress(hosts), 2))
        return fail();
    // As typed: this service gets the fields untrimmed.
    if (!fillLogin(hosts.yahooLogin, QStringLiteral("text"), QStringLiteral("login"), idText(),
            QStringLiteral("passwd"), passwordText()))
        return fail();
    // The button is found by its id, and the wait runs to document-complete because the source is
    // read right after it.
    if (!m_page.WaitClick3(QStringLiteral("input"), QStringLiteral(".save"), 1))
        return fail();
    readSource(source);
    if (!contains(source, R"(href="r/pl2")"))
        return fail();
    if (!m_page.WaitNavigate(http(hosts.yahooAuctionsAffiliate, "/html/affiliate/index.html"), 2))
        return fail();
}

// Moba8: as A8.net with its own host and the first nameless submit.
void AutoLogin::login_proc06()
{
    logoutFirstLogin(m_page.hosts().moba8Site, QStringLiteral("submit"), QString());
}

// AccessTrade; the source is used as delivered.
void AutoLogin::login_proc07()
{
    const ServiceHosts& hosts = m_page.hosts();
    if (!m_page.WaitNavigate(https(hosts.accessTradeMember, "/at/p/logout.do"), 2))
        return;
    if (!m_page.WaitNavigate(https(hosts.accessTradeTop, "/"), 2))
        return;
    // The form is on the top host, not on the member host that handled the logout, so fillLogin
    // checks against the top host.
    if (!fillLogin(hosts.accessTradeTop, QStringLiteral("text"), QStringLiteral("userId"), trimmedId(),
            QStringLiteral("userPass"), trimmedPassword()))
        return fail();
    if (!m_page.WaitClick(
            QStringLiteral("input"), QStringLiteral("submit"), QString(), QStringLiteral("ログイン"), 2, 1))
        return fail();
    QByteArray source;
    readSource(source);
    if (!contains(source, "/logout."))
        return fail();
}

// Melzo; the source is used as delivered.
void AutoLogin::login_proc08()
{
    const QString host = m_page.hosts().melzoSite;
    if (!m_page.WaitNavigate(https(host, "/pub/"), 2))
        return;
    QByteArray source;
    readSource(source);
    // The ID field in the source means that nobody is logged in; its absence leads to the check at
    // the end.
    if (contains(source, "p_aPubLogin[publisher_id]")) {
        if (!fillLogin(host, QStringLiteral("text"), QStringLiteral("p_aPubLogin[publisher_id]"), trimmedId(),
                QStringLiteral("p_aPubLogin[password]"), trimmedPassword()))
            return fail();
        if (!m_page.WaitClick2(QStringLiteral("input"), QStringLiteral("button"), QString(), 2))
            return fail();
        readSource(source);
        if (!contains(source, "search.php"))
            return fail();
        return;
    }
    // Without the form, only a page that carries the search link counts as an open session;
    // anything else, an empty source included, fails.
    if (!contains(source, "search.php"))
        return fail();
}

} // namespace navigator
