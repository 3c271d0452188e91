// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <unistd.h>

namespace test_support {

// The browser engine's helper processes (QtWebEngineProcess) this process has started and that
// still run, read from /proc.
inline int engineProcesses()
{
    const QByteArray self = QByteArray::number(static_cast<qint64>(::getpid()));
    int found = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets, so read after its end.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() < 2 || rest.at(1) != self)
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!command.open(QIODevice::ReadOnly))
            continue;
        const QByteArray program = command.readAll().split('\0').value(0);
        if (QFileInfo(QString::fromLocal8Bit(program)).fileName() == QLatin1String("QtWebEngineProcess"))
            ++found;
    }
    return found;
}

} // namespace test_support
