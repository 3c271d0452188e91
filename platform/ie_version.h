// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <string>

namespace text {

// The installed system browser engine's version from the machine-wide registry ("svcVersion",
// else "Version"); empty where the platform has no such value, as everywhere but Windows.
std::string GetIEVersion();

} // namespace text
