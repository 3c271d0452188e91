// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

namespace startup {

// True when the program can keep its files in folder: ".\etc" and ".\data" exist or can be
// made, and a file can be written there. Tried for real, since permission bits say little
// about what the running user may do.
bool isUsableWorkingFolder(const QString& folder);

// The folder every relative path of the program resolves against: the executable's folder, or
// the per-user data folder (QStandardPaths::AppDataLocation, made when missing) when the
// executable's folder cannot be written, as with an installed program. Empty when neither works.
QString chooseWorkingFolder(const QString& executableFolder);

} // namespace startup
