// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// A blocking network call on the user-interface thread: the window keeps painting and timers
// keep firing, user input waits until the call is over.

#include "platform/blocking_call.h"
#include "platform/http.h"
#include "tests/platform/http_test_peer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <qpa/qwindowsysteminterface.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

class PaintCounter final : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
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
    void userInputWaitsUntilTheCallIsOver();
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
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        ++ticks;
        window.update();
    });
    timer.start();
    const int paintsBefore = window.paints;
    const auto uiThread = std::this_thread::get_id();
    std::thread::id workThread;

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
    QVERIFY(ticks >= 5);
    QVERIFY(window.paints > paintsBefore);
}

void BlockingCallTest::userInputWaitsUntilTheCallIsOver()
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    QWindow* handle = window.windowHandle();
    QString textDuringCall = "not looked at";
    // Typed while the call runs, the way the window system would queue a key press.
    QTimer::singleShot(50, &window, [handle] {
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            handle, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            handle, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    });
    QTimer::singleShot(300, &window, [&] { textDuringCall = edit->text(); });

    net::runBlocking([] { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });

    QCOMPARE(textDuringCall, QString());
    QCOMPARE(edit->text(), QString());
    // Held back, not lost: the key arrives once the window takes input again.
    QTRY_COMPARE(edit->text(), QString("a"));
}

void BlockingCallTest::resultsAndExceptionsReachTheCaller()
{
    QCOMPARE(net::runBlocking([] { return std::string("answer"); }), std::string("answer"));
    bool caught = false;
    try {
        net::runBlocking([] { throw std::runtime_error("from the worker"); });
    } catch (const std::runtime_error& error) {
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
    other.join();
    QVERIFY(ranOn == caller);
}

void BlockingCallTest::sameClientCalledFromATimerDuringItsRequestIsRefused()
{
    testpeer::HttpPeer peer([](const testpeer::PeerRequest&, testpeer::PeerConnection& c) {
        c.pause(400);
        c.send(testpeer::answer(200, "slow"));
    });
    net::HttpSettings settings;
    settings.readTimeout = std::chrono::seconds(5);
    net::HttpClient client(settings);
    net::HttpFailure nested = net::HttpFailure::None;
    bool nestedRan = false;
    QTimer::singleShot(100, [&] {
        nested = client.get(peer.url("/nested")).failure;
        nestedRan = true;
    });

    const net::HttpResult outer = client.get(peer.url("/outer"));

    QVERIFY(outer.ok());
    QCOMPARE(outer.body, std::string("slow"));
    QVERIFY(nestedRan);
    QCOMPARE(nested, net::HttpFailure::Busy);
}

QTEST_MAIN(BlockingCallTest)
#include "blocking_call_test.moc"
