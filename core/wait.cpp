// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace text {

void WaitMs(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // A timer may fire a little early: the wait goes on until the time has really passed. A
    // loop that does not start (the program is ending) ends the wait.
    for (qint64 left = milliseconds; left >= 0; left = milliseconds - clock.elapsed()) {
        timer.start(static_cast<int>(left) + 1);
        if (loop.exec() != 0)
            break;
    }
}

} // namespace text
