// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// A blocking network call on the user-interface thread: the window keeps painting and timers
// keep firing, user input made meanwhile is dropped under a busy cursor.

#include "platform/blocking_call.h"
#include "platform/http.h"
#include "tests/platform/http_test_peer.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <qpa/qwindowsysteminterface.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

// Checks that net::runBlocking, and HttpClient requests made on the user-interface thread, hold up
// their caller but not the event loop. The work runs on another thread while the caller's thread
// goes on handling timers and paints. The tests therefore set timers before the call, let them
// fire during it, and examine afterwards what they recorded. Durations are spaced so that a timer
// falls well inside the call. PaintCounter is the window whose repaints show that the loop was
// running.
class PaintCounter final : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        // The painter is a temporary and ends with this statement, as it must before paintEvent
        // returns.
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

class BlockingCallTest final : public QObject
{
    Q_OBJECT

private slots:
    void windowRepaintsAndTimersFireDuringTheCall();
    void silentServerHoldsTheWindowForTheTimeoutOnly();
    void userInputDuringTheCallIsDroppedNotReplayed();
    void aDialogThatOpensDuringTheCallTakesInput();
    void resultsAndExceptionsReachTheCaller();
    void sameClientCalledFromATimerDuringItsRequestIsRefused();
};

void BlockingCallTest::windowRepaintsAndTimersFireDuringTheCall()
{
    PaintCounter window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    int ticks = 0;
    QTimer timer;
    // In a call of 500 ms this could fire about 25 times; the check below asks for only 3, to
    // leave room for a slow machine.
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        ++ticks;
        // update() only schedules the paint, so the event loop has to run for it to be counted.
        window.update();
    });
    timer.start();
    // The window has already painted when it was shown, so only the increase from here on counts.
    const int paintsBefore = window.paints;
    const auto uiThread = std::this_thread::get_id();
    std::thread::id workThread;

    // The lambda may write to a local variable because runBlocking returns only when the work is
    // done.
    net::runBlocking([&workThread] {
        workThread = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    });

    QVERIFY(workThread != uiThread);
    QVERIFY2(ticks >= 3, qPrintable(QString("timer fired %1 times").arg(ticks)));
    QVERIFY2(window.paints > paintsBefore, "no repaint during the call");
}

void BlockingCallTest::silentServerHoldsTheWindowForTheTimeoutOnly()
{
    // The peer stays silent for 20 s and the client gives up after 1 s, so a wait below the limit
    // of 10 s can only have been ended by the client.
    testpeer::HttpPeer peer(
        [](const testpeer::PeerRequest&, testpeer::PeerConnection& c) { c.pause(20000); });
    net::HttpSettings settings;
    settings.readTimeout = std::chrono::seconds(1);
    net::HttpClient client(settings);

    PaintCounter window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int ticks = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        ++ticks;
        window.update();
    });
    timer.start();
    const int paintsBefore = window.paints;

    const auto started = std::chrono::steady_clock::now();
    const net::HttpResult result = client.get(peer.url("/never"));
    const auto waited = std::chrono::steady_clock::now() - started;

    QCOMPARE(result.failure, net::HttpFailure::Timeout);
    QVERIFY(waited < std::chrono::seconds(10));
    // One second at 50 ms allows about 20 ticks; 5 are enough to show that the window was not
    // frozen.
    QVERIFY(ticks >= 5);
    QVERIFY(window.paints > paintsBefore);
}

void BlockingCallTest::userInputDuringTheCallIsDroppedNotReplayed()
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("短縮"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, &window, [&clicks] { ++clicks; });
    window.show();
    window.activateWindow();
    // Keys go to the focused widget of the active window. Without focus in the field, an empty
    // text at the end would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    QWindow* handle = window.windowHandle();
    // The events are given to the native window, so the button's centre is converted to the
    // window's coordinates.
    const QPointF onButton = button->mapTo(&window, button->rect().center());
    // Typed and clicked twice while the call runs, the way the window system delivers them.
    QTimer::singleShot(50, &window, [handle, onButton] {
        using Interface = QWindowSystemInterface;
        // Asynchronous delivery only queues the event, so it is handled by whichever loop runs
        // next, here the one inside the call.
        Interface::handleKeyEvent<Interface::AsynchronousDelivery>(
            handle, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        Interface::handleKeyEvent<Interface::AsynchronousDelivery>(
            handle, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        for (int i = 0; i < 2; ++i) {
            Interface::handleMouseEvent<Interface::AsynchronousDelivery>(handle, onButton,
                handle->mapToGlobal(onButton), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
            // The first button argument is the state after the event, the second the button that
            // changed: on release none is held any more, and the left one changed.
            Interface::handleMouseEvent<Interface::AsynchronousDelivery>(handle, onButton,
                handle->mapToGlobal(onButton), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        }
    });
    std::optional<Qt::CursorShape> cursorDuringCall;
    // 300 ms lies inside the 500 ms call. The optional stays empty if there is no override cursor,
    // so a missing one fails the comparison instead of passing as some default shape.
    QTimer::singleShot(300, &window, [&] {
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorDuringCall = cursor->shape();
    });

    net::runBlocking([] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
    // Input that was merely held back during the call would be delivered now and change the text
    // or the click count.
    QTest::qWait(300);

    QCOMPARE(edit->text(), QString());
    QCOMPARE(clicks, 0);
    QCOMPARE(cursorDuringCall, std::optional<Qt::CursorShape>(Qt::WaitCursor));
    // The override cursor applies to the whole application, so one left behind would keep every
    // window looking busy.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // Afterwards the window takes input as before.
    QTest::keyClick(edit, Qt::Key_B);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), QString("b"));
    QCOMPARE(clicks, 1);
}

// The dialog opens 50 ms into the call and types 100 ms later, at about 150 of 300 ms, so its
// input arrives while the work is still running.
void BlockingCallTest::aDialogThatOpensDuringTheCallTakesInput()
{
    QString typed;
    QTimer::singleShot(50, [&typed] {
        QDialog dialog;
        auto* edit = new QLineEdit(&dialog);
        QTimer::singleShot(100, &dialog, [&] {
            QTest::keyClicks(edit, "ok");
            typed = edit->text();
            dialog.accept();
        });
        // exec() runs its own event loop on top of the one inside runBlocking, which cannot return
        // until the dialog has closed.
        dialog.exec();
    });
    net::runBlocking([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    QTRY_COMPARE(typed, QString("ok"));
}

void BlockingCallTest::resultsAndExceptionsReachTheCaller()
{
    QCOMPARE(net::runBlocking([] { return std::string("answer"); }), std::string("answer"));
    bool caught = false;
    try {
        // An exception that leaves a thread's function ends the program, so it has to be caught on
        // the worker and thrown again in the caller.
        net::runBlocking([] { throw std::runtime_error("from the worker"); });
    } catch (const std::runtime_error& error) {
        // The message is compared as well as the type, so a replacement exception of the same type
        // would not pass.
        caught = std::string(error.what()) == "from the worker";
    }
    QVERIFY(caught);

    // Off the user-interface thread the work runs in place.
    std::thread::id ranOn;
    std::thread::id caller;
    std::thread other([&] {
        caller = std::this_thread::get_id();
        net::runBlocking([&ranOn] { ranOn = std::this_thread::get_id(); });
    });
    // Joined before the two ids are read, as the other thread writes them.
    other.join();
    QVERIFY(ranOn == caller);
}

void BlockingCallTest::sameClientCalledFromATimerDuringItsRequestIsRefused()
{
    // The answer takes 400 ms and the timer fires after 100 ms, so the second request meets the
    // first one still under way.
    testpeer::HttpPeer peer([](const testpeer::PeerRequest&, testpeer::PeerConnection& c) {
        c.pause(400);
        c.send(testpeer::answer(200, "slow"));
    });
    net::HttpSettings settings;
    settings.readTimeout = std::chrono::seconds(5);
    net::HttpClient client(settings);
    // None would also be the result of a nested request that succeeded, so nestedRan separately
    // shows that the timer fired at all.
    net::HttpFailure nested = net::HttpFailure::None;
    bool nestedRan = false;
    QTimer::singleShot(100, [&] {
        // Runs on the same thread, inside the loop of the outer get(). Waiting here for the client
        // to become free would never end, because the outer call cannot return before this handler
        // does; hence Busy.
        nested = client.get(peer.url("/nested")).failure;
        nestedRan = true;
    });

    const net::HttpResult outer = client.get(peer.url("/outer"));

    // The refusal must not disturb the request under way: it still delivers its whole body.
    QVERIFY(outer.ok());
    QCOMPARE(outer.body, std::string("slow"));
    QVERIFY(nestedRan);
    QCOMPARE(nested, net::HttpFailure::Busy);
}

// Creates the QApplication that the widgets need and runs the tests on its thread, which is the
// user-interface thread in the sense of these tests.
QTEST_MAIN(BlockingCallTest)
#include "blocking_call_test.moc"
