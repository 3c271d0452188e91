// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/http_failure.h"

namespace net {

HttpFailure failureOfCurl(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HttpFailure::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::Timeout;
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpFailure::RedirectLimit;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpFailure::Protocol;
    default:
        return HttpFailure::Transport;
    }
}

HttpFailure httpFailureOf(const TransferEnd& end)
{
    if (end.code == CURLE_ABORTED_BY_CALLBACK && end.cancelled)
        return HttpFailure::Cancelled;
    if (end.code == CURLE_ABORTED_BY_CALLBACK && end.idle)
        return HttpFailure::Timeout;
    // An announced size above the limit ends the request before the body comes.
    if ((end.code == CURLE_WRITE_ERROR && end.tooLarge) || end.code == CURLE_FILESIZE_EXCEEDED)
        return HttpFailure::TooLarge;
    return failureOfCurl(end.code);
}

} // namespace net
