// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/startup/browser_engine.h"

#include <QCoreApplication>
#include <QLatin1StringView>

#include <unistd.h>

namespace startup {

namespace {

// Sets up Qt WebEngine's environment, graphics sharing and message output ahead of its start.
// prepareBrowserEngine writes the variables and installs quietHandler, which drops what
// isEngineStartReport recognises and hands the rest to previousHandler. That pointer holds the
// handler it displaced and also marks the filter as installed.
QtMessageHandler previousHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isEngineStartReport(type, context.category, message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

QByteArray withJapaneseLanguage(const QByteArray& flags)
{
    // Whole flags are compared, so "--language=x" does not count as "--lang".
    for (const QByteArray& flag : flags.split(' '))
        if (flag == "--lang" || flag.startsWith("--lang="))
            return flags;
    const QByteArray trimmed = flags.trimmed();
    return trimmed.isEmpty() ? QByteArray("--lang=ja") : trimmed + " --lang=ja";
}

bool isEngineStartReport(QtMsgType type, const char* category, const QString& message)
{
    if (type != QtInfoMsg)
        return false;
    const QLatin1StringView name(category ? category : "");
    if (name == QLatin1StringView("qt.webenginecontext"))
        return true;
    // Plain qInfo() output shares the "default" category, so only this exact text is held back.
    return name == QLatin1StringView("default")
        && message == QLatin1StringView("Sandboxing disabled by user.");
}

void prepareBrowserEngine()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A second run finds "--lang" already there and leaves the flags unchanged.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", withJapaneseLanguage(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    // Qt needs this attribute set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Once per process, however often this runs (each test binary's start may call it again).
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(quietHandler);
}

} // namespace startup
