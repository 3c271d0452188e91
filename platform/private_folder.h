// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Folders and files of the program that hold the user's passwords and servers: no other user
// of the machine reads them.

#include <QFileDevice>
#include <QString>

namespace files {

inline constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kOwnerOnlyFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Makes the folder and every missing folder above it with mode 0700; an existing folder that
// others may enter is narrowed to 0700. False when it cannot be made.
bool makePrivateFolder(const QString& path);

} // namespace files
