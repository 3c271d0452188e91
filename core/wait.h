// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

namespace text {

// Waits while the user interface keeps processing its events.
void WaitMs(int milliseconds);

} // namespace text
