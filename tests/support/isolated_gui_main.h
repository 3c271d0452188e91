// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The common start of a window test binary: the settings store, the password key and the
// per-user folders of the run live in a temporary folder of its own, never the user's.

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace test_support {

// Before the application exists: the per-user folders of the run go into $home, and the
// browser engine of the main window's navigator may run.
inline void isolateUserFolders(const QTemporaryDir& home)
{
    for (const char* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
    // As root the engine runs unsandboxed.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

template<typename Test> int runIsolated(int argc, char* argv[])
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    isolateUserFolders(home);
    QApplication app(argc, argv);
    if (!QSettings(QStringLiteral("vomra"), QStringLiteral("ltrvo")).fileName().startsWith(home.path()))
        qFatal("the settings store is not isolated");
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace test_support
