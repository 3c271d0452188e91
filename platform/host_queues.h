// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The waiting transfers of a bulk run, one queue per host (host:port, each URL parsed once), so
// that choosing the next transfer costs per host, not per waiting URL: the next one is the
// first in list order whose host has room under the per-host limit.

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace net {

// host:port of a URL, so a limit per host counts a site once; "" when the URL does not parse.
std::string hostKeyOf(const std::string& url);

class HostQueues
{
public:
    HostQueues(const std::vector<std::string>& urls, int maxPerHost);

    struct Next
    {
        int index = 0;
        int host = 0;
    };
    // Takes the next URL whose host has room and counts it as running; nothing when every
    // waiting URL's host is at its limit.
    std::optional<Next> take();
    // A transfer of that host has ended.
    void release(int host);
    // A URL taken before waits again, first of its host (it was taken before every other).
    void putBack(int index, int host);
    bool empty() const { return m_waiting == 0; }

private:
    struct Host
    {
        std::deque<int> waiting;
        int running = 0;
    };
    void offer(int host);

    std::vector<Host> m_hosts;
    // Hosts with waiting URLs and room, by the index of their first waiting URL.
    std::set<std::pair<int, int>> m_ready;
    int m_waiting = 0;
    int m_maxPerHost = 1;
};

} // namespace net
