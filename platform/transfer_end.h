// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// How one curl transfer ended: curl's code and what the transfer's own callbacks saw, which
// say more than the code (a callback that stops a transfer only makes curl report an abort or a
// write error).

#include <curl/curl.h>

namespace net {

struct TransferEnd
{
    CURLcode code = CURLE_OK;
    // cancelTransfers() ended it.
    bool cancelled = false;
    // Nothing moved in either direction for the read time-out.
    bool idle = false;
    // The answer or download grew past the size limit.
    bool tooLarge = false;
};

} // namespace net
