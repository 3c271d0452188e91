// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// What a redirect answered: its status and Location, printable in test failures.

#include <ostream>
#include <string>

struct Answer
{
    long status = 0;
    std::string location;
    bool operator==(const Answer& other) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Answer& answer)
{
    return out << answer.status << " " << answer.location;
}
