// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// How an HTTP transfer ended, as the failure a caller chooses its message by: what the
// transfer's own callbacks saw counts before curl's code.

#include "platform/http_failure.h"

#include <gtest/gtest.h>

namespace {

using net::HttpFailure;
using net::TransferEnd;

// Checks net::httpFailureOf against a table of transfer ends, without any network. Each row pairs
// a curl code, and the flags set beside it, with the failure expected; the one test body runs once
// for each row. The rows share no state, so their order does not matter.
struct Case
{
    const char* situation;
    TransferEnd end;
    HttpFailure failure;
};

class HttpFailureOf : public testing::TestWithParam<Case>
{
};

TEST_P(HttpFailureOf, NamesWhatEndedTheRequest)
{
    // The row's text goes into the failure message, since the generated test names carry only an
    // index.
    EXPECT_EQ(net::httpFailureOf(GetParam().end), GetParam().failure) << GetParam().situation;
}

// One curl code recurs with different flags: CURLE_ABORTED_BY_CALLBACK gives Cancelled with the
// first flag, even when the second is set too, Timeout with the second alone, and Transport with
// neither.
INSTANTIATE_TEST_SUITE_P(Ends, HttpFailureOf,
    testing::Values(Case { "an answer arrived", { CURLE_OK }, HttpFailure::None },
        Case { "the main window closes", { CURLE_ABORTED_BY_CALLBACK, true }, HttpFailure::Cancelled },
        Case {
            "closed while also silent", { CURLE_ABORTED_BY_CALLBACK, true, true }, HttpFailure::Cancelled },
        Case { "no data for the read time-out", { CURLE_ABORTED_BY_CALLBACK, false, true },
            HttpFailure::Timeout },
        Case { "the deadline passed", { CURLE_OPERATION_TIMEDOUT }, HttpFailure::Timeout },
        Case { "the body grew past the limit", { CURLE_WRITE_ERROR, false, false, true },
            HttpFailure::TooLarge },
        Case { "an announced size above the limit", { CURLE_FILESIZE_EXCEEDED }, HttpFailure::TooLarge },
        Case { "a write error of its own", { CURLE_WRITE_ERROR }, HttpFailure::Transport },
        Case { "an abort nobody asked for", { CURLE_ABORTED_BY_CALLBACK }, HttpFailure::Transport },
        Case { "too many redirects", { CURLE_TOO_MANY_REDIRECTS }, HttpFailure::RedirectLimit },
        Case { "a scheme the client does not speak", { CURLE_UNSUPPORTED_PROTOCOL }, HttpFailure::Protocol },
        Case { "nothing listens", { CURLE_COULDNT_CONNECT }, HttpFailure::Transport },
        Case { "the connection broke", { CURLE_RECV_ERROR }, HttpFailure::Transport }));

} // namespace
