// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "maintenance/updater_launch.h"

#include <QFileInfo>
#include <QProcess>

namespace maintenance {

bool startUpdater(const UpdaterCommand& command)
{
    if (!QFileInfo(command.program).isFile())
        return false;
    // Detached: the updater outlives this program, which ends right after.
    return QProcess::startDetached(command.program, command.arguments, command.workingFolder);
}

} // namespace maintenance
