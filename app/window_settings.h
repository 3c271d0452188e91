// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "platform/ftp_session.h"
#include "platform/http.h"
#include "server/client/script_client.h"

#include <optional>

// The time-outs and ports of the windows' connections. The program runs on the defaults; the
// window tests give short waits and the local test host's ports, so that a failing wait takes a
// moment only. An empty optional keeps the window's own default.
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
};
