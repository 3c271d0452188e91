// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QDate>
#include <QDateTime>

// The time as the windows see it: the graph's and the breakdown's today, the edit dialog's time
// stamp. The program uses the machine's clock; tests give a clock of their own.
class Clock
{
public:
    Clock() = default;
    virtual ~Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// The machine's local time.
const Clock& systemClock();
