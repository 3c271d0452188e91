// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The order a bulk run starts its transfers in: list order, a host at its limit passed over
// until one of its transfers ends, each host:port counted as one site.

#include "platform/host_queues.h"

#include <gtest/gtest.h>

using net::hostKeyOf;
using net::HostQueues;

namespace {

std::vector<int> takeAll(HostQueues& queues)
{
    std::vector<int> taken;
    while (const auto next = queues.take())
        taken.push_back(next->index);
    return taken;
}

} // namespace

TEST(HostQueues, HostKeyIsHostAndPortWithTheSchemesDefault)
{
    const std::pair<const char*, const char*> cases[] = {
        { "http://a.example/x", "a.example:80" },
        { "https://a.example/x", "a.example:443" },
        { "http://a.example:8080/x?y", "a.example:8080" },
        { "HTTP://A.example/", "A.example:80" },
        { "not a url", "" },
        { "", "" },
    };
    for (const auto& [url, key] : cases)
        EXPECT_EQ(hostKeyOf(url), key) << url;
}

TEST(HostQueues, BusyHostIsPassedOverInListOrder)
{
    const std::vector<std::string> urls = { "http://a/1", "http://a/2", "http://a/3", "http://b/1",
        "http://a/4", "http://c/1", "http://b/2" };
    HostQueues queues(urls, 2);
    // a twice, then b and c in list order; a's third waits.
    EXPECT_EQ(takeAll(queues), (std::vector<int> { 0, 1, 3, 5, 6 }));
    EXPECT_FALSE(queues.empty());
    queues.release(0); // host of index 0 is the first host met: a
    EXPECT_EQ(takeAll(queues), (std::vector<int> { 2 }));
    queues.release(0);
    EXPECT_EQ(takeAll(queues), (std::vector<int> { 4 }));
    EXPECT_TRUE(queues.empty());
    EXPECT_FALSE(queues.take());
}

TEST(HostQueues, PortsCountApartAndUnparsableUrlsShareOneHost)
{
    const std::vector<std::string> urls
        = { "http://a:1/", "http://a:1/", "http://a:2/", "bad", "bad", "http://a:2/" };
    HostQueues queues(urls, 1);
    std::vector<std::pair<int, int>> taken;
    while (const auto next = queues.take())
        taken.emplace_back(next->index, next->host);
    EXPECT_EQ(taken, (std::vector<std::pair<int, int>> { { 0, 0 }, { 2, 1 }, { 3, 2 } }));
    for (int host : { 2, 1, 0 })
        queues.release(host);
    EXPECT_EQ(takeAll(queues), (std::vector<int> { 1, 4, 5 }));
}

TEST(HostQueues, EmptyListHasNothingToTake)
{
    HostQueues queues({}, 4);
    EXPECT_TRUE(queues.empty());
    EXPECT_FALSE(queues.take());
}
