// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The guard every client of the transfer core takes for one transfer.

#include "platform/curl_transfer.h"
#include "platform/transfer_limits.h"

#include <gtest/gtest.h>

namespace {

using net::TransferGuard;

TEST(TransferGuard, MarksTheClientBusyForTheTransferOnly)
{
    bool busy = false;
    {
        const TransferGuard guard(busy);
        EXPECT_EQ(guard.refusal(), TransferGuard::Refusal::None);
        EXPECT_TRUE(busy);
    }
    EXPECT_FALSE(busy);
}

TEST(TransferGuard, ASecondTransferIsRefusedAndLeavesTheFirstOneBusy)
{
    bool busy = false;
    const TransferGuard first(busy);
    {
        const TransferGuard second(busy);
        EXPECT_EQ(second.refusal(), TransferGuard::Refusal::Busy);
    }
    EXPECT_TRUE(busy) << "the refused guard released the running transfer's flag";
}

TEST(TransferGuard, NothingGoesOutAfterACancel)
{
    bool busy = false;
    net::cancelTransfers();
    {
        const TransferGuard guard(busy);
        EXPECT_EQ(guard.refusal(), TransferGuard::Refusal::Cancelled);
        EXPECT_FALSE(busy);
    }
    net::resumeTransfers();
    const TransferGuard again(busy);
    EXPECT_EQ(again.refusal(), TransferGuard::Refusal::None);
}

} // namespace
