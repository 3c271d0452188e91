// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The failure of a request by how its transfer ended, for the HTTP clients inside platform/.

#include "platform/http.h"
#include "platform/transfer_end.h"

#include <curl/curl.h>

namespace net {

// Time-out, redirect limit and refused scheme by name; every other error is Transport.
HttpFailure failureOfCurl(CURLcode code);

// What the transfer's callbacks saw first (cancelled, gone idle, too large), then the code. An
// answer that arrived is None here, whatever its status.
HttpFailure httpFailureOf(const TransferEnd& end);

} // namespace net
