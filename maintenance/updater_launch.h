// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "maintenance/version_rules.h"

namespace maintenance {

// Starts the updater without waiting for it; false when it is missing or cannot be started.
bool startUpdater(const UpdaterCommand& command);

} // namespace maintenance
