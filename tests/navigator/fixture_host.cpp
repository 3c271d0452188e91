// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/navigator/fixture_host.h"

#include "core/settings/settings_store.h"
#include "core/startup/browser_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#ifndef LINTRAVO_FIXTURE_SITES
#error "LINTRAVO_FIXTURE_SITES is set by the build"
#endif

namespace navigator_test {

FixtureHost::~FixtureHost()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

bool FixtureHost::start(QString* failure)
{
    if (!m_state.isValid()) {
        *failure = QStringLiteral("no temporary folder");
        return false;
    }
    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments({ QStringLiteral(LINTRAVO_FIXTURE_SITES), m_state.path() });
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(20000)) {
        *failure = QStringLiteral("the fixture sites did not start");
        return false;
    }
    const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
    const QRegularExpressionMatch ports
        = QRegularExpression(QStringLiteral("^HTTP_PORT=(\\d+) HTTPS_PORT=(\\d+)$")).match(line);
    if (!ports.hasMatch()) {
        *failure = QStringLiteral("the fixture sites said: ") + line;
        return false;
    }
    // Every test host on the fixture, every other host nowhere: no request leaves the machine.
    // A port that was free a moment ago refuses; the silent one listens but is never read.
    QTcpServer closed;
    if (!closed.listen(QHostAddress::LocalHost) || !m_silent.listen(QHostAddress::LocalHost)) {
        *failure = QStringLiteral("no local port for the refusing and the silent host");
        return false;
    }
    const quint16 refusedPort = closed.serverPort();
    closed.close();
    const QString rules
        = QStringLiteral("MAP %3:443 127.0.0.1:%4, MAP %5 127.0.0.1:%6, "
                         "MAP *.test:80 127.0.0.1:%1, MAP *.test:443 127.0.0.1:%2, MAP * ~NOTFOUND")
              .arg(ports.captured(1), ports.captured(2), QLatin1String(kPlainOnlyHost))
              .arg(refusedPort)
              .arg(QLatin1String(kSilentHost))
              .arg(m_silent.serverPort());
    // In the program's language, as the program starts it.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
        startup::withJapaneseLanguage(("\"--host-resolver-rules=" + rules + "\"").toUtf8()));
    qputenv("HOME", QDir(m_state.path()).filePath(QStringLiteral("home")).toLocal8Bit());
    return true;
}

navigator::ServiceHosts FixtureHost::hosts()
{
    navigator::ServiceHosts hosts;
    hosts.infotopSite = QStringLiteral("www.infotop.test");
    hosts.infocartSite = QStringLiteral("www.infocart.test");
    hosts.amazonAssociates = QStringLiteral("affiliate.amazon.test");
    hosts.amazonShop = QStringLiteral("www.amazon.test");
    hosts.amazonDomain = QStringLiteral("amazon.test");
    hosts.a8Site = QStringLiteral("www.a8.test");
    hosts.a8Link = QStringLiteral("px.a8.test");
    hosts.yahooPortal = QStringLiteral("www.yahoo.test");
    hosts.yahooLogin = QStringLiteral("login.yahoo.test");
    hosts.yahooMail = QStringLiteral("mail.yahoo.test");
    hosts.yahooAuctionsAffiliate = QStringLiteral("auctions.yahoo.test");
    hosts.yahooAuctionsDomain = QStringLiteral("auctions.yahoo.test");
    hosts.moba8Site = QStringLiteral("www.moba8.test");
    hosts.moba8Link = QStringLiteral("px.moba8.test");
    hosts.accessTradeMember = QStringLiteral("member.accesstrade.test");
    hosts.accessTradeTop = QStringLiteral("www.accesstrade.test");
    hosts.accessTradeDomain = QStringLiteral("accesstrade.test");
    hosts.melzoSite = QStringLiteral("www.melzo.test");
    return hosts;
}

QList<QJsonObject> FixtureHost::posts() const
{
    QList<QJsonObject> posts;
    QFile file(QDir(m_state.path()).filePath(QStringLiteral("posts.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return posts;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            posts << QJsonDocument::fromJson(line).object();
    return posts;
}

QStringList FixtureHost::requests() const
{
    QFile file(QDir(m_state.path()).filePath(QStringLiteral("requests.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void FixtureHost::clearLogs() const
{
    QFile::remove(QDir(m_state.path()).filePath(QStringLiteral("posts.jsonl")));
    QFile::remove(QDir(m_state.path()).filePath(QStringLiteral("requests.log")));
}

NavigatorWindow::NavigatorWindow()
{
    settings::SettingsStore store;
    if (!navigator::writeServiceHosts(store, FixtureHost::hosts()).ok())
        qFatal("cannot write the fixture hosts");
    WindowSettings settings;
    settings.navigatorWaitMs = kTestTimeoutMs;
    settings.navigatorSettleMs = kTestSettleMs;
    m_program.open(settings);
    window().resize(800, 700);
    auto* const pages = find<QTabWidget>("PageControl1");
    pages->setCurrentWidget(find<QWidget>("TabSheet5"));
    window().show();
    reset();
}

void NavigatorWindow::reset()
{
    // Each test starts on a page whose load has ended. A load the previous test left under way
    // (one its stopped wait started) may not even show as loading yet; a wait of the next test
    // would stop it, and that stop can land on the wait's own load, which then never ends.
    if (!load(QStringLiteral("about:blank")))
        qWarning("the page did not settle on an empty document");
    window().loginActive = false;
    window().stopRequest = false;
    page().setWaitTimeoutMs(kTestTimeoutMs);
    page().setSettleMs(kTestSettleMs);
    page().attachAddressSync();
    page().mainView()->history()->clear();
    forgetCookies();
    prompts().clear();
}

NavigatorWindow::~NavigatorWindow()
{
    m_program.close();
    // The engine finishes what the pages left behind (deferred deletions, answers on their way)
    // while the application still runs, not during its teardown.
    QTest::qWait(500);
}

bool NavigatorWindow::load(const QString& address)
{
    QWebEnginePage* page = this->page().mainView()->page();
    // The engine tells no start of a load made while another runs: that one ends first.
    if (page->isLoading()) {
        page->triggerAction(QWebEnginePage::Stop);
        if (!QTest::qWaitFor([&] { return !page->isLoading(); }, kLoadTimeoutMs))
            return false;
    }
    QCoreApplication::processEvents();
    bool started = false;
    bool finished = false;
    bool ok = false;
    // The end of a load this one cuts off reports "stopped", which is not this load's end; the
    // end of one that finished just before may still be on its way and comes before this start.
    const QMetaObject::Connection connection
        = QObject::connect(page, &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& info) {
              if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                  started = true;
              else if (started
                  && (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
                      || info.status() == QWebEngineLoadingInfo::LoadFailedStatus)) {
                  finished = true;
                  ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
              }
          });
    page->load(QUrl(address));
    const bool arrived = QTest::qWaitFor([&] { return finished; }, kLoadTimeoutMs);
    QObject::disconnect(connection);
    return arrived && ok;
}

QVariant NavigatorWindow::run(const QString& script)
{
    QVariant result;
    bool done = false;
    page().mainView()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kLoadTimeoutMs))
        qWarning("the page script did not answer");
    return result;
}

void NavigatorWindow::forgetCookies()
{
    page().mainView()->page()->profile()->cookieStore()->deleteAllCookies();
    QTest::qWait(50);
}

} // namespace navigator_test
