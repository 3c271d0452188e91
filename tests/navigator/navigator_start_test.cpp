// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The browser engine starts with the first show of the navigator's page, not with the program:
// before it, no profile, no browser view and no engine process exist, whatever other pages the
// user opens.

#include "navigator/navigator_page.h"
#include "tests/navigator/fixture_host.h"
#include "tests/support/engine_processes.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/program_windows.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

using test_support::ProgramWindows;

class NavigatorStartTest : public QObject
{
    Q_OBJECT

private slots:
    void theEngineStartsWithTheFirstShowOfThePage()
    {
        ProgramWindows program(ProgramWindows::Store::User);
        ApplicationWindows& windows = program.open();
        TfrmMain& window = windows.frmMain();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* const pages = program.find<QTabWidget>("PageControl1");
        QWidget* const navigatorSheet = program.find<QWidget>("TabSheet5");
        // Every other page once in front, and the events of the start handled.
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i) != navigatorSheet) {
                pages->setCurrentIndex(i);
                QCoreApplication::processEvents();
            }
        }
        QTRY_VERIFY(!program.find<QTimer>("timerSup")->isActive());

        QVERIFY(windows.navigatorPage().mainView() == nullptr);
        QVERIFY(window.findChildren<QWebEngineProfile*>().isEmpty());
        QVERIFY(window.findChildren<QWebEngineView*>().isEmpty());
        QCOMPARE(test_support::engineProcesses(), 0);
        // The placeholders hold the views' places; the monitor shows no capture button.
        QVERIFY(program.find<QWidget>("WebBrowser1")->isVisibleTo(navigatorSheet));
        QVERIFY(program.find<QPushButton>("bGetUrl")->isHidden());

        QSignalSpy created(&windows.navigatorPage(), &NavigatorPage::viewsCreated);
        pages->setCurrentWidget(navigatorSheet);
        QCOMPARE(created.size(), 1);
        QWebEngineView* const view = windows.navigatorPage().mainView();
        QVERIFY(view != nullptr);
        QCOMPARE(program.find<QWebEngineView>("WebBrowser1"), view);
        QCOMPARE(program.find<QWebEngineView>("WebBrowser2")->parentWidget(), view->parentWidget());
        QVERIFY(view->isVisible());
        QCOMPARE(window.findChildren<QWebEngineProfile*>().size(), 1);
        QSignalSpy loaded(view->page(), &QWebEnginePage::loadFinished);
        view->load(QUrl(QStringLiteral("about:blank")));
        QVERIFY(loaded.wait(navigator_test::kLoadTimeoutMs));
        QVERIFY(test_support::engineProcesses() > 0);

        // Shown again later, the page keeps the views it made.
        pages->setCurrentIndex(0);
        pages->setCurrentWidget(navigatorSheet);
        QCOMPARE(created.size(), 1);
        QCOMPARE(windows.navigatorPage().mainView(), view);
    }
};

int main(int argc, char* argv[])
{
    return test_support::runIsolated<NavigatorStartTest>(argc, argv);
}

#include "navigator_start_test.moc"
