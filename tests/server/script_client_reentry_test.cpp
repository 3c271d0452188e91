// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// While a request of the script client waits, the window's timers still run. A timer handler
// that reaches for the same client must neither break the running request nor replace the
// conversation under it.

#include "server/client/script_client.h"
#include "tests/platform/http_test_peer.h"

#include <QTest>
#include <QTimer>

class ScriptClientReentryTest final : public QObject
{
    Q_OBJECT

private slots:
    void timerHandlerCannotResetOrReuseABusyClient();
};

void ScriptClientReentryTest::timerHandlerCannotResetOrReuseABusyClient()
{
    testpeer::HttpPeer peer([](const testpeer::PeerRequest&, testpeer::PeerConnection& connection) {
        connection.pause(400);
        connection.send(testpeer::answer(200, "<p>running</p>", { "Set-Cookie: s=1; path=/" }));
    });
    ScriptClient client;
    const QString url = QString::fromStdString(peer.url("/site/"));
    bool nestedCheck = true;
    bool nestedRan = false;
    QTimer::singleShot(100, [&] {
        client.reset_client();
        nestedCheck = client.check_proc(url);
        nestedRan = true;
    });

    QVERIFY(client.check_proc(url));

    QVERIFY(nestedRan);
    QVERIFY(!nestedCheck);
    // The outer request's conversation survived, with the cookie it received.
    QCOMPARE(client.http().cookies().size(), size_t(1));
    QCOMPARE(peer.requests().size(), size_t(1));
}

QTEST_MAIN(ScriptClientReentryTest)
#include "script_client_reentry_test.moc"
