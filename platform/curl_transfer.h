// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The transfer core every curl client of the program shares: the HTTP client, the bulk GET and
// the FTP client. A bounded sink for the bytes that arrive, a watch that ends a cancelled or
// silent transfer, a guard against a second transfer on a busy client, and for HTTP the options
// every request starts with and the result built from its end.

#include "platform/curl_handle.h"
#include "platform/http.h"
#include "platform/transfer_end.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace net {

using TransferClock = std::chrono::steady_clock;

// The bytes of an answer or a download, never more than maxBytes: a peer that keeps sending
// fills no memory, the transfer ends with tooLarge set.
struct BodySink
{
    std::string bytes;
    std::size_t maxBytes = 0;
    // Off: the bytes only count as activity and are dropped (a check that wants the status alone).
    bool keep = true;
    // On: the body is cut at maxBytes and the transfer ends there as a success (a check that
    // reads only the head of a page); `cut` tells that it was.
    bool cutAtMax = false;
    bool cut = false;
    bool tooLarge = false;
    // Set to the time of every write, where the caller watches for silence.
    TransferClock::time_point* activity = nullptr;
};

// Points the handle's write callback at the sink; the sink must outlive the transfer.
void sinkBodyInto(CurlEasy& easy, BodySink& sink);

// Looked at by curl during the transfer, at least once a second: ends it when cancelTransfers()
// was called and, with an idle limit, when nothing moved in either direction for that long.
// libcurl's low-speed limit judges an average over several seconds instead: a stall after some
// data is noticed seconds late, and a slow trickle fails although data keeps coming.
struct TransferWatch
{
    // Zero: no idle limit (the caller bounds silence another way).
    TransferClock::duration idleLimit {};
    TransferClock::time_point lastActivity = TransferClock::now();
    curl_off_t received = 0;
    curl_off_t sent = 0;
    bool cancelled = false;
    bool idle = false;
    // A cancel of this client alone (set from another thread), besides cancelTransfers().
    const std::atomic<bool>* stop = nullptr;

    void poke() { lastActivity = TransferClock::now(); }
};

// Switches curl's progress callback on, pointed at the watch; the watch must outlive the transfer.
void watchTransfer(CurlEasy& easy, TransferWatch& watch);

// Taken for the time of one transfer of a client. A timer handler that runs inside the wait of a
// transfer must not reuse the same handle, and after cancelTransfers() nothing new goes out: then
// the guard refuses and leaves the flag as it is.
class TransferGuard final
{
public:
    enum class Refusal
    {
        None,
        Busy,
        Cancelled
    };

    explicit TransferGuard(bool& busy);
    ~TransferGuard();
    TransferGuard(const TransferGuard&) = delete;
    TransferGuard& operator=(const TransferGuard&) = delete;

    Refusal refusal() const { return m_refusal; }

private:
    bool* m_busy = nullptr;
    Refusal m_refusal = Refusal::None;
};

// The options every HTTP transfer starts with: the schemes of the settings for the URL and its
// redirects, HTTP/1.1, no signals (transfers run on worker threads), an in-memory cookie store,
// the redirect limit, the connect limit, the User-Agent, and the Accept line appended to headers,
// which the caller completes and hands to curl.
void setHttpBasics(CurlEasy& easy, const HttpSettings& settings, const std::string& url, bool followRedirects,
    CurlStringList& headers);

// The result of an HTTP transfer that ended so: its failure, the final status and URL, the body
// (none when it grew too large), and a status outside 200..299 as Status.
HttpResult httpResultOf(const CurlEasy& easy, const TransferEnd& end, BodySink& body);

} // namespace net
