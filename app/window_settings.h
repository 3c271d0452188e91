// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "maintenance/version_check.h"
#include "platform/ftp_session.h"
#include "platform/http.h"
#include "server/client/script_client.h"

#include <functional>
#include <optional>

// The time-outs and ports of the windows' connections, and the end of the program for an update.
// The program runs on the defaults; the window tests give short waits and the local test host's
// ports, so that a failing wait takes a moment only. An empty one keeps the window's own default.
struct WindowSettings
{
    // The main window's script client (IdHTTP1) and the three-way dialog's own client.
    net::HttpSettings scripts = ScriptClient::scriptSettings();
    // The registration dialog's installer.
    std::optional<net::FtpOptions> installer = {};
    // The image dialog's upload.
    std::optional<net::FtpOptions> pictureFtp = {};
    // The navigator's wait time-out (TimerTimeout) and its settle time after a successful wait.
    std::optional<int> navigatorWaitMs = {};
    std::optional<int> navigatorSettleMs = {};
    // The version check's time-outs (and a test's own update server certificates).
    std::optional<VersionCheck::Timeouts> versionCheck = {};
    // What a yes to an update ends once the updater runs; empty: the program, as an exit does.
    std::function<void()> endForUpdate = {};
};
