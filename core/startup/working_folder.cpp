// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/startup/working_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace startup {

bool isUsableWorkingFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("etc")) || !dir.mkpath(QStringLiteral("data")))
        return false;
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
    if (!isInstalledProgram(executableFolder) && isUsableWorkingFolder(executableFolder))
        return QDir(executableFolder).absolutePath();
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (isUsableWorkingFolder(perUser))
        return QDir(perUser).absolutePath();
    return {};
}

} // namespace startup
