// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/ftp_failure.h"

namespace net {

FtpFailure ftpFailureOfCurl(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return FtpFailure::None;
    case CURLE_LOGIN_DENIED:
        return FtpFailure::Login;
    case CURLE_OPERATION_TIMEDOUT:
        return FtpFailure::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_GOT_NOTHING:
        return FtpFailure::Connect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_INITFAILED:
        return FtpFailure::Tls;
    case CURLE_USE_SSL_FAILED: // AUTH TLS refused: nothing further is sent
        return FtpFailure::NoTls;
    case CURLE_PEER_FAILED_VERIFICATION:
        return FtpFailure::Untrusted;
    case CURLE_REMOTE_ACCESS_DENIED: // a CWD on the way, or an SFTP folder, was refused
        return FtpFailure::Directory;
    case CURLE_QUOTE_ERROR:
        return FtpFailure::Command;
    default: // CURLE_SSH too: an SFTP request the server failed (a connect makes it Connect)
        return FtpFailure::Transfer;
    }
}

FtpFailure ftpStepFailure(const TransferEnd& end, bool untrusted, bool probe)
{
    if (end.code == CURLE_OK)
        return FtpFailure::None;
    if (end.cancelled)
        return FtpFailure::Cancelled;
    if (end.tooLarge)
        return FtpFailure::TooLarge;
    if (untrusted)
        return FtpFailure::Untrusted;
    const FtpFailure failure = ftpFailureOfCurl(end.code);
    if (probe && failure == FtpFailure::Transfer)
        return FtpFailure::Directory;
    return failure;
}

} // namespace net
