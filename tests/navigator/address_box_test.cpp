// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The address box and what the main view shows around a load, in a real browser engine against
// the local fixture sites: the scheme a typed address gets, the box at once, the progress bar,
// and the engine's own pages in Japanese.

#include "tests/navigator/fixture_host.h"
#include "tests/support/isolated_gui_main.h"

#include <QLineEdit>
#include <QPlatformSurfaceEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>

using namespace navigator_test;

namespace {

struct SurfaceWatch : QObject
{
    int destroyed = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PlatformSurface
            && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType()
                == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            ++destroyed;
        return false;
    }
};

} // namespace

class AddressBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString failure;
        QVERIFY2(m_host.start(&failure), qPrintable(failure));
        m_nav = std::make_unique<NavigatorWindow>();
    }

    void init() { m_nav->reset(); }
    void cleanupTestCase() { m_nav.reset(); }

    void typedAddressGetsItsSchemeAndShowsAtOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no scheme") << " www.melzo.test/pub/ "
                                   << "https://www.melzo.test/pub/";
        QTest::newRow("http kept") << "http://www.melzo.test/pub/"
                                   << "http://www.melzo.test/pub/";
        QTest::newRow("about kept") << "about:blank"
                                    << "about:blank";
    }

    void typedAddressGetsItsSchemeAndShowsAtOnce()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto* const box = m_nav->find<QLineEdit>("eURL");
        auto* const bar = m_nav->find<QProgressBar>("pbLoad");
        QWebEnginePage* const page = m_nav->page().mainView()->page();
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        bool barShownAtStart = false;
        const auto started
            = connect(page, &QWebEnginePage::loadStarted, this, [&] { barShownAtStart = bar->isVisible(); });
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), shown);
        QVERIFY(finished.wait(kLoadTimeoutMs));
        disconnect(started);
        QCOMPARE(m_nav->page().currentAddress().toString(), shown);
        QCOMPARE(box->text(), shown);
        QVERIFY(barShownAtStart);
        QVERIFY(bar->isHidden());
    }

    // Where no server speaks TLS, the plain address is tried, as a browser does; a certificate
    // that does not check out is the site's answer, and nothing else is tried.
    void withoutTlsTheTypedAddressFallsBackToPlainHttp_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("request");
        QTest::newRow("no TLS server")
            << QString::fromLatin1(FixtureHost::kPlainOnlyHost) + "/echo.html"
            << QString::fromLatin1("http://%1/echo.html").arg(FixtureHost::kPlainOnlyHost)
            << QString::fromLatin1("GET http %1/echo.html").arg(FixtureHost::kPlainOnlyHost);
        QTest::newRow("a certificate for other hosts") << "uncertified.test/echo.html"
                                                       << "https://uncertified.test/echo.html" << QString();
    }

    void withoutTlsTheTypedAddressFallsBackToPlainHttp()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, request);
        m_host.clearLogs();
        auto* const box = m_nav->find<QLineEdit>("eURL");
        QWebEnginePage* const page = m_nav->page().mainView()->page();
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), request.isEmpty() ? 1 : 2, kLoadTimeoutMs);
        QCOMPARE(box->text(), shown);
        QCOMPARE(m_nav->page().currentAddress().toString(), shown);
        if (request.isEmpty())
            QVERIFY(!m_host.requests().join(QLatin1Char(' ')).contains(QLatin1String("GET http ")));
        else
            QVERIFY2(
                m_host.requests().contains(request), qPrintable(m_host.requests().join(QLatin1Char(' '))));
    }

    void enginePagesAndRequestsAreJapanese()
    {
        auto* const box = m_nav->find<QLineEdit>("eURL");
        QWebEnginePage* const page = m_nav->page().mainView()->page();
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        // No host answers outside the fixture: the engine shows its own error page.
        box->setText(QStringLiteral("nowhere.invalid/"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(finished.wait(kLoadTimeoutMs));
        QTRY_COMPARE_WITH_TIMEOUT(m_nav->run(QStringLiteral("document.documentElement.lang")).toString(),
            QStringLiteral("ja"), kLoadTimeoutMs);
        QCOMPARE(page->profile()->httpAcceptLanguage(), QStringLiteral("ja"));
    }

    // The first show of the navigator's page, which makes the browser views, keeps the window's
    // native window: the window was made with the surface kind the views draw on.
    void theFirstShowOfThePageKeepsTheNativeWindow()
    {
        test_support::ProgramWindows program(test_support::ProgramWindows::Store::User);
        TfrmMain& window = program.open().frmMain();
        window.resize(800, 700);
        auto* const pages = test_support::control<QTabWidget>(window, "PageControl1");
        pages->setCurrentIndex(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWindow* const native = window.windowHandle();
        SurfaceWatch watch;
        native->installEventFilter(&watch);
        pages->setCurrentWidget(test_support::control<QWidget>(window, "TabSheet5"));
        auto* const view = test_support::control<QWebEngineView>(window, "WebBrowser1");
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible() && view->focusProxy() != nullptr, kLoadTimeoutMs);
        // The window flushes its new content, where a surface of the wrong kind would be replaced.
        window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(watch.destroyed, 0);
        QCOMPARE(window.windowHandle(), native);
    }

private:
    FixtureHost m_host;
    std::unique_ptr<NavigatorWindow> m_nav;
};

int main(int argc, char* argv[])
{
    return test_support::runIsolated<AddressBoxTest>(argc, argv);
}

#include "address_box_test.moc"
