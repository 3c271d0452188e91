// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/startup/working_folder.h"

#include "platform/private_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace startup {

// Decides where the program keeps its files. chooseWorkingFolder tries the executable's folder
// unless isInstalledProgram finds the marker, then the per-user folder. Each candidate must pass
// isUsableWorkingFolder, which creates folders as it tests and can leave them behind when it
// returns false.
bool isUsableWorkingFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QDir dir(folder);
    // The server list and the installer's files hold passwords: no other user looks inside.
    if (!files::makePrivateFolder(dir.filePath(QStringLiteral("etc")))
        || !files::makePrivateFolder(dir.filePath(QStringLiteral("data"))))
        return false;
    // The temporary file is removed again when probe goes out of scope.
    QTemporaryFile probe(dir.filePath(QStringLiteral("data/.probe-XXXXXX")));
    return probe.open();
}

bool isInstalledProgram(const QString& executableFolder)
{
    return !executableFolder.isEmpty()
        && QFileInfo::exists(QDir(executableFolder).filePath(QString::fromLatin1(kInstalledMarker)));
}

QString chooseWorkingFolder(const QString& executableFolder)
{
    // The marker is checked first because the usability test would already create folders beside
    // an installed program.
    if (!isInstalledProgram(executableFolder) && isUsableWorkingFolder(executableFolder))
        return QDir(executableFolder).absolutePath();
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (files::makePrivateFolder(perUser) && isUsableWorkingFolder(perUser))
        return QDir(perUser).absolutePath();
    return {};
}

} // namespace startup
