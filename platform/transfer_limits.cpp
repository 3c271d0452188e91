// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/transfer_limits.h"

#include <atomic>

namespace net {

namespace {
std::atomic<bool> g_cancelled { false };
} // namespace

void cancelTransfers()
{
    g_cancelled.store(true);
}

void resumeTransfers()
{
    g_cancelled.store(false);
}

bool transfersCancelled()
{
    return g_cancelled.load();
}

} // namespace net
