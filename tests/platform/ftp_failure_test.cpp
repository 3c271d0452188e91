// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// libcurl's result of an FTP, FTPS or SFTP step, and the step's own end, as the failure a caller
// chooses its message by.

#include "platform/ftp_failure.h"

#include <gtest/gtest.h>

namespace {

// Checks two mappings onto net::FtpFailure, each driven by a table of rows. ftpFailureOfCurl()
// sees a bare CURLcode, while ftpStepFailure() also gets the TransferEnd, whether a trust check
// complained and whether the step was a probe. The second table therefore holds rows where the
// same curl code ends in different failures. Every row carries a situation text that is printed
// when its expectation fails.
struct Case
{
    const char* situation;
    CURLcode code;
    net::FtpFailure failure;

    // GoogleTest finds this friend by argument-dependent lookup and prints the situation for a
    // parameter instead of its raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.situation; }
};

class FtpFailureOfCurl : public testing::TestWithParam<Case>
{
};

TEST_P(FtpFailureOfCurl, NamesTheStepThatWentWrong)
{
    EXPECT_EQ(net::ftpFailureOfCurl(GetParam().code), GetParam().failure) << GetParam().situation;
}

// Several codes may share one failure: an unresolved host, a refused connection and a strange
// server reply all give Connect. A bare CURLE_SSH gives Transfer here, but the step table below
// turns it into Directory for a probe.
INSTANTIATE_TEST_SUITE_P(Codes, FtpFailureOfCurl,
    testing::Values(Case { "success", CURLE_OK, net::FtpFailure::None },
        Case { "user or password refused (FTP 530, SSH auth)", CURLE_LOGIN_DENIED, net::FtpFailure::Login },
        Case { "no data for the read time-out", CURLE_OPERATION_TIMEDOUT, net::FtpFailure::Timeout },
        Case { "unknown host", CURLE_COULDNT_RESOLVE_HOST, net::FtpFailure::Connect },
        Case { "nothing listens", CURLE_COULDNT_CONNECT, net::FtpFailure::Connect },
        Case { "not an FTP server", CURLE_WEIRD_SERVER_REPLY, net::FtpFailure::Connect },
        Case { "TLS handshake broken off", CURLE_SSL_CONNECT_ERROR, net::FtpFailure::Tls },
        Case { "SFTP request failed (open of a folder for writing)", CURLE_SSH, net::FtpFailure::Transfer },
        Case { "AUTH TLS refused: no clear-text fallback", CURLE_USE_SSL_FAILED, net::FtpFailure::NoTls },
        Case {
            "certificate or host key refused", CURLE_PEER_FAILED_VERIFICATION, net::FtpFailure::Untrusted },
        Case { "CWD refused", CURLE_REMOTE_ACCESS_DENIED, net::FtpFailure::Directory },
        Case { "MKD of an existing folder", CURLE_QUOTE_ERROR, net::FtpFailure::Command },
        Case { "RETR of a missing file", CURLE_REMOTE_FILE_NOT_FOUND, net::FtpFailure::Transfer },
        Case { "STOR refused", CURLE_UPLOAD_FAILED, net::FtpFailure::Transfer },
        Case { "data connection broke", CURLE_PARTIAL_FILE, net::FtpFailure::Transfer }));

// A whole step: what the step itself saw counts before curl's code.
struct StepCase
{
    const char* situation;
    // Rows name just the leading members they need. The second one is true in the cancelled rows,
    // the fourth in the row past the download limit.
    net::TransferEnd end;
    // Turns CURLE_SSL_CONNECT_ERROR from Tls into Untrusted, but changes nothing once the step
    // succeeded or was cancelled.
    bool untrusted;
    // Makes CURLE_SSH mean Directory instead of Transfer. Connect and login failures stay what
    // they are in a probe.
    bool probe;
    net::FtpFailure failure;
};

class FtpStepFailure : public testing::TestWithParam<StepCase>
{
};

TEST_P(FtpStepFailure, NamesWhatEndedTheStep)
{
    const StepCase& step = GetParam();
    EXPECT_EQ(net::ftpStepFailure(step.end, step.untrusted, step.probe), step.failure) << step.situation;
}

// The rows fix an order of precedence. CURLE_OK gives None even with untrusted set, and a
// cancelled step stays Cancelled with untrusted set.
INSTANTIATE_TEST_SUITE_P(Steps, FtpStepFailure,
    testing::Values(StepCase { "step done", { CURLE_OK }, false, false, net::FtpFailure::None },
        StepCase { "step done although a check complained", { CURLE_OK }, true, true, net::FtpFailure::None },
        StepCase { "the main window closes", { CURLE_ABORTED_BY_CALLBACK, true }, false, false,
            net::FtpFailure::Cancelled },
        StepCase { "closed during an untrusted handshake", { CURLE_ABORTED_BY_CALLBACK, true }, true, false,
            net::FtpFailure::Cancelled },
        StepCase { "download past the limit", { CURLE_WRITE_ERROR, false, false, true }, false, false,
            net::FtpFailure::TooLarge },
        StepCase { "certificate or host key refused by the program's check", { CURLE_SSL_CONNECT_ERROR },
            true, true, net::FtpFailure::Untrusted },
        StepCase {
            "SFTP folder that cannot be listed", { CURLE_SSH }, false, true, net::FtpFailure::Directory },
        StepCase { "SFTP upload refused", { CURLE_SSH }, false, false, net::FtpFailure::Transfer },
        StepCase { "probe of a folder the server refuses", { CURLE_REMOTE_ACCESS_DENIED }, false, true,
            net::FtpFailure::Directory },
        StepCase {
            "probe that cannot connect", { CURLE_COULDNT_CONNECT }, false, true, net::FtpFailure::Connect },
        StepCase { "login refused", { CURLE_LOGIN_DENIED }, false, true, net::FtpFailure::Login }));

} // namespace
