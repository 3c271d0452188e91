// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// What bounds every HTTP and FTP transfer, however the peer behaves: an answer that never ends
// must not fill the memory, and data that keeps trickling must not hold the window for ever.

#include <chrono>
#include <cstddef>

namespace net {

struct TransferLimits
{
    // The most bytes taken from one answer or download: far above the largest data list or
    // access log a user may have (a list of 100,000 links, a log of a million visits).
    std::size_t maxBytes = std::size_t { 512 } * 1024 * 1024;
    // No transfer takes longer than this, however slowly its data keeps coming; the read time-out
    // only ends one that goes silent.
    std::chrono::milliseconds deadline = std::chrono::minutes(10);
};

// True when adding bytes to an answer that has some already keeps it within maxBytes.
constexpr bool fitsWithin(std::size_t have, std::size_t adding, std::size_t maxBytes)
{
    return have <= maxBytes && adding <= maxBytes - have;
}

// Cancellation of every transfer under way and of those that follow, for a close of the main
// window during a request: its waiting handler gets a failure at once and ends. Safe from any
// thread; transfers look at it at least once a second.
void cancelTransfers();
// Transfers run again (the close that cancelled them is being carried out).
void resumeTransfers();
bool transfersCancelled();

} // namespace net
