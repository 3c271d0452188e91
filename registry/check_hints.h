// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// What "サーバー動作チェック" tells beyond whether the scripts answer: that they answer over
// HTTPS too (the login password then goes encrypted), and that a server registered for plain FTP
// offers FTPS.

#include "core/files/server_entry.h"
#include "platform/ftp_session.h"

namespace registry {

// True when the server's FTP port takes AUTH TLS: the probe logs in over TLS or stops at a
// certificate the program does not trust yet; nothing is sent in clear and nothing is asked.
bool offersFtps(const ServerEntry& server, const net::FtpOptions& options);

} // namespace registry
