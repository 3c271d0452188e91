// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The checks of the three-way dialog before the server is contacted: one long URL, three wished
// short strings.

#include "shortening/rules/shorten_rules.h"

#include <QString>

#include <array>
#include <optional>

namespace shortening {

inline constexpr int threeWaySets = 3;

struct ThreeWayForm
{
    int serverCount = 0;
    int selectedServer = -1;
    QString orgUrl;
    std::array<QString, threeWaySets> tinyStrings;
};

struct ThreeWayCheck
{
    std::optional<Refusal> refusal;
    // The set (0 to 2) whose short-string box takes the focus with a TinyString refusal.
    int refusedSet = -1;
    // The short-string boxes' new texts, their plain trims, for the sets the checks reached.
    std::array<std::optional<QString>, threeWaySets> tinyStringBoxes;
};

// In their order: the server selection, the URL, then each set's short string in turn; the
// first failure ends them.
ThreeWayCheck checkThreeWayForm(const ThreeWayForm& form);

} // namespace shortening
