// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/host_queues.h"

#include <algorithm>
#include <curl/curl.h>
#include <unordered_map>

namespace net {

// Hands out the indices of a URL list in list order while holding each host to a limit of running
// transfers. The constructor groups the indices by hostKeyOf, take moves one from waiting to
// running, release frees its place and putBack queues the index again. m_ready holds pairs of
// first waiting index and host, so its smallest element is the next transfer. A pair must leave
// the set before the front of its queue changes, or it would go stale.
std::string hostKeyOf(const std::string& url)
{
    CURLU* parsed = curl_url();
    std::string key;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK)
            key = host;
        if (curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            key += std::string(":") + port;
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return key;
}

HostQueues::HostQueues(const std::vector<std::string>& urls, int maxPerHost)
    : m_maxPerHost(std::max(1, maxPerHost))
{
    std::unordered_map<std::string, int> ids;
    for (int i = 0; i < static_cast<int>(urls.size()); ++i) {
        const auto [it, added]
            = ids.try_emplace(hostKeyOf(urls[static_cast<std::size_t>(i)]), static_cast<int>(m_hosts.size()));
        if (added)
            m_hosts.emplace_back();
        m_hosts[static_cast<std::size_t>(it->second)].waiting.push_back(i);
        ++m_waiting;
    }
    for (int host = 0; host < static_cast<int>(m_hosts.size()); ++host)
        m_ready.emplace(m_hosts[static_cast<std::size_t>(host)].waiting.front(), host);
}

std::optional<HostQueues::Next> HostQueues::take()
{
    if (m_ready.empty())
        return std::nullopt;
    const auto [index, host] = *m_ready.begin();
    m_ready.erase(m_ready.begin());
    Host& entry = m_hosts[static_cast<std::size_t>(host)];
    entry.waiting.pop_front();
    ++entry.running;
    --m_waiting;
    // With limit 1 and hosts a, b, a, two takes give 0 and 1, the third gives nothing until
    // release(0) offers index 2.
    offer(host);
    return Next { index, host };
}

void HostQueues::release(int host)
{
    Host& entry = m_hosts[static_cast<std::size_t>(host)];
    if (entry.running > 0)
        --entry.running;
    offer(host);
}

void HostQueues::putBack(int index, int host)
{
    Host& entry = m_hosts[static_cast<std::size_t>(host)];
    if (!entry.waiting.empty())
        m_ready.erase({ entry.waiting.front(), host });
    entry.waiting.push_front(index);
    // running stays as it is; only release lowers it.
    ++m_waiting;
    offer(host);
}

void HostQueues::offer(int host)
{
    const Host& entry = m_hosts[static_cast<std::size_t>(host)];
    if (!entry.waiting.empty() && entry.running < m_maxPerHost)
        m_ready.emplace(entry.waiting.front(), host);
}

} // namespace net
