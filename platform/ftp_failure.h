// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The failure of one FTP or SFTP step by libcurl's result code, for the FTP client inside
// platform/. What the step itself knows better (cancelled, too large, an untrusted peer) is
// decided by the client before it asks here.

#include "platform/ftp.h"
#include "platform/transfer_end.h"

#include <curl/curl.h>

namespace net {

FtpFailure ftpFailureOfCurl(CURLcode code);

// The failure of a step that ended so: cancelled, too large and a peer the checks refused
// (untrusted) first, then the code. A folder that cannot be listed (an SFTP probe, which lists
// where FTP changes folder) is one that cannot be entered.
FtpFailure ftpStepFailure(const TransferEnd& end, bool untrusted, bool probe);

} // namespace net
