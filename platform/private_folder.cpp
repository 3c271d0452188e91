// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace files {

bool makePrivateFolder(const QString& path)
{
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    const QFileInfo info(folder);
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        // The folders above are made private as well only where this call makes them.
        if (parent != folder && !QFileInfo::exists(parent) && !makePrivateFolder(parent))
            return false;
        // Made with its mode from the first moment; a folder that another process made in the
        // meantime is taken as found.
        if (!QDir().mkdir(folder, kOwnerOnlyFolder) && !QFileInfo(folder).isDir())
            return false;
        return true;
    }
    if (!info.isDir())
        return false;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((info.permissions() & others) != 0)
        QFile::setPermissions(folder, kOwnerOnlyFolder);
    return true;
}

} // namespace files
