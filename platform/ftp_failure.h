// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The failure of one FTP or SFTP step by libcurl's result code, for the FTP client inside
// platform/. What the step itself knows better (cancelled, too large, an untrusted peer) is
// decided by the client before it asks here.

#include "platform/ftp.h"

#include <curl/curl.h>

namespace net {

FtpFailure ftpFailureOfCurl(CURLcode code);

} // namespace net
