// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "platform/http.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <string>

class TfrmMain;

// The version label lblVer of the main window and its check: once a moment after start-up
// (timerSup), silently, with the usage request before it, and on every click of the label.
// A newer version on the update server is offered; Yes hands over to the updater and ends the
// program. With no update server set, or one that is not an https:// address, nothing is
// requested: an answer over plain HTTP could be forged by anyone on the way and start the
// updater. The window outlives it.
class VersionCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionCheck)

public:
    struct Timeouts
    {
        std::chrono::seconds usageLog { 30 }; // IdHTTP3
        std::chrono::seconds versionList { 15 }; // IdHTTP2
        // The certificates of a test's own update server, trusted in place of the system's;
        // the program always takes the system's.
        std::string testCertificates = {};
    };

    // endProgram ends the program once the updater runs (the program: the application's quit).
    VersionCheck(TfrmMain& window, std::function<void()> endProgram, Timeouts timeouts);
    VersionCheck(TfrmMain& window, std::function<void()> endProgram);
    ~VersionCheck() override;

public slots:
    void timerSupTimer();
    void lblVerClick();

private:
    void noNewVersion();

    TfrmMain& m_window;
    std::function<void()> m_endProgram;
    net::HttpClient IdHTTP2;
    net::HttpClient IdHTTP3;
};
