// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The common start of a window test binary: the settings store, the password key and the
// per-user folders of the run live in a temporary folder of its own, never the user's.
// "--part K/N" runs only every N-th test function, starting at the K-th, so that CTest can run a
// long binary as N entries side by side, each in a process (and with fixtures) of its own.

#include <QApplication>
#include <QDir>
#include <QMetaMethod>
#include <QRegularExpression>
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

// The arguments for QTest::qExec: those given, with "--part K/N" replaced by the names of the
// functions of that part. Empty when the part is malformed.
inline QStringList partArguments(const QMetaObject& test, int argc, char* argv[])
{
    QStringList arguments;
    QString part;
    for (int i = 0; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--part") && i + 1 < argc)
            part = QString::fromLocal8Bit(argv[++i]);
        else
            arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (part.isEmpty())
        return arguments;
    const QRegularExpressionMatch which
        = QRegularExpression(QStringLiteral("^([1-9][0-9]*)/([1-9][0-9]*)$")).match(part);
    const int k = which.hasMatch() ? which.captured(1).toInt() : 0;
    const int n = which.hasMatch() ? which.captured(2).toInt() : 0;
    if (k < 1 || k > n) {
        qWarning("--part %s: expected K/N with 1 <= K <= N", qPrintable(part));
        return {};
    }
    // The test functions as Qt Test finds them: private slots without arguments, other than
    // the set-up and clean-up slots and the data functions.
    const QStringList special { QStringLiteral("initTestCase"), QStringLiteral("cleanupTestCase"),
        QStringLiteral("init"), QStringLiteral("cleanup"), QStringLiteral("initTestCase_data") };
    int index = 0;
    for (int m = test.methodOffset(); m < test.methodCount(); ++m) {
        const QMetaMethod method = test.method(m);
        const QString name = QString::fromLatin1(method.name());
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || method.parameterCount() != 0 || special.contains(name) || name.endsWith(QLatin1String("_data")))
            continue;
        if (index++ % n == k - 1)
            arguments << name;
    }
    return arguments;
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
    const QStringList arguments = partArguments(Test::staticMetaObject, argc, argv);
    if (arguments.isEmpty())
        return 1;
    return QTest::qExec(&test, arguments);
}

} // namespace test_support
