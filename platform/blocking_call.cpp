// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/blocking_call.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <thread>

namespace net {

namespace {
// Only the user-interface thread counts; nested waits (a timer's request during another) add up.
int g_waitsUnderWay = 0;
} // namespace

bool blockingCallUnderWay()
{
    return g_waitsUnderWay > 0;
}

void runBlockingVoid(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }

    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&work, &failure, &loop] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, so the quit happens on the loop's own thread even if exec() has not begun.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // Returns early only when the application is quitting; the join then waits in place.
    ++g_waitsUnderWay;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    --g_waitsUnderWay;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace net
