// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// libcurl's result of an FTP, FTPS or SFTP step as the failure a caller chooses its message by.

#include "platform/ftp_failure.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* situation;
    CURLcode code;
    net::FtpFailure failure;

    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.situation; }
};

class FtpFailureOfCurl : public testing::TestWithParam<Case>
{
};

TEST_P(FtpFailureOfCurl, NamesTheStepThatWentWrong)
{
    EXPECT_EQ(net::ftpFailureOfCurl(GetParam().code), GetParam().failure) << GetParam().situation;
}

INSTANTIATE_TEST_SUITE_P(Codes, FtpFailureOfCurl,
    testing::Values(Case { "success", CURLE_OK, net::FtpFailure::None },
        Case { "user or password refused (FTP 530, SSH auth)", CURLE_LOGIN_DENIED, net::FtpFailure::Login },
        Case { "no data for the read time-out", CURLE_OPERATION_TIMEDOUT, net::FtpFailure::Timeout },
        Case { "unknown host", CURLE_COULDNT_RESOLVE_HOST, net::FtpFailure::Connect },
        Case { "nothing listens", CURLE_COULDNT_CONNECT, net::FtpFailure::Connect },
        Case { "not an FTP server", CURLE_WEIRD_SERVER_REPLY, net::FtpFailure::Connect },
        Case { "TLS handshake broken off", CURLE_SSL_CONNECT_ERROR, net::FtpFailure::Connect },
        Case { "SFTP request failed (open of a folder for writing)", CURLE_SSH, net::FtpFailure::Transfer },
        Case { "AUTH TLS refused: no clear-text fallback", CURLE_USE_SSL_FAILED, net::FtpFailure::NoTls },
        Case {
            "certificate or host key refused", CURLE_PEER_FAILED_VERIFICATION, net::FtpFailure::Untrusted },
        Case { "CWD refused", CURLE_REMOTE_ACCESS_DENIED, net::FtpFailure::Directory },
        Case { "MKD of an existing folder", CURLE_QUOTE_ERROR, net::FtpFailure::Command },
        Case { "RETR of a missing file", CURLE_REMOTE_FILE_NOT_FOUND, net::FtpFailure::Transfer },
        Case { "STOR refused", CURLE_UPLOAD_FAILED, net::FtpFailure::Transfer },
        Case { "data connection broke", CURLE_PARTIAL_FILE, net::FtpFailure::Transfer }));

} // namespace
