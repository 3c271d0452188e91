// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The failure of a request by libcurl's result code, for the HTTP clients inside platform/.

#include "platform/http.h"

#include <curl/curl.h>

namespace net {

// Time-out, redirect limit and refused scheme by name; every other error is Transport.
HttpFailure failureOfCurl(CURLcode code);

} // namespace net
