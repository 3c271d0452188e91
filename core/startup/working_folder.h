// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

namespace startup {

// True when the program can keep its files in folder: ".\etc" and ".\data" exist or can be
// made, and a file can be written there. Tried for real, since permission bits say little
// about what the running user may do.
bool isUsableWorkingFolder(const QString& folder);

// The marker an installation puts beside the program's shared files, relative to the folder of
// the executable ("bin"). A program run from a folder of its own has none.
inline constexpr char kInstalledMarker[] = "../share/lintravo-pro/installed";

// True when the executable in executableFolder was installed by a package or `cmake --install`.
bool isInstalledProgram(const QString& executableFolder);

// The folder every relative path of the program resolves against. An installed program always
// uses the per-user data folder (QStandardPaths::AppDataLocation, made when missing) and writes
// nothing beside itself; a program run from its own folder keeps ".\etc" and ".\data" there,
// and falls back to the per-user folder only when that folder cannot be written. Empty when
// no folder works.
QString chooseWorkingFolder(const QString& executableFolder);

} // namespace startup
