// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A password key of the fuzz run's own, in a temporary folder that goes at the end of the run.

#include "platform/secret.h"

#include <QTemporaryDir>

namespace fuzz {

inline void useOwnKey()
{
    static QTemporaryDir folder;
    secret::setKeyFolder(folder.path());
}

} // namespace fuzz
