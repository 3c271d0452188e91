// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "platform/clock.h"

#include <optional>

namespace test_support {

// The machine's time until a test sets one; then that time, unchanged.
class SettableClock final : public Clock
{
public:
    SettableClock() = default;
    explicit SettableClock(const QDate& day) { setToday(day); }

    QDateTime now() const override { return m_fixed.value_or(QDateTime::currentDateTime()); }
    void setNow(const QDateTime& time) { m_fixed = time; }
    // Noon of that day.
    void setToday(const QDate& day) { m_fixed = QDateTime(day, QTime(12, 0)); }

private:
    std::optional<QDateTime> m_fixed;
};

} // namespace test_support
