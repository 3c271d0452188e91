// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

// A queued call and a 5 ms timer are set up before a 40 ms wait; neither can run unless events are
// dispatched, so both flags being true proves that the wait kept the event loop turning.
TEST(WaitMs, KeepsProcessingEventsWhileItWaits)
{
    int argc = 1;
    char name[] = "wait_test";
    char* argv[] = { name, nullptr };
    QCoreApplication app(argc, argv);

    bool timerFired = false;
    bool postedRan = false;
    QTimer::singleShot(5, [&] { timerFired = true; });
    QMetaObject::invokeMethod(
        &app, [&] { postedRan = true; }, Qt::QueuedConnection);

    QElapsedTimer clock;
    clock.start();
    text::WaitMs(40);
    EXPECT_GT(clock.elapsed(), 40);
    EXPECT_TRUE(postedRan);
    EXPECT_TRUE(timerFired);
}
