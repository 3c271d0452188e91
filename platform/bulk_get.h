// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Many GET requests at once, for bulk work such as the link check or the access counts: one curl
// multi handle on a worker thread, a bounded number of transfers in flight and a few per host, so
// that one site is not hammered. Progress arrives on the object's own thread by queued signals,
// in completion order (connect with a receiver object on that thread). stop() ends the run at once: transfers
// in flight are dropped unfinished and finished(true) is the last signal.

#include "platform/http.h"

#include <QMetaType>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace net {

struct BulkSettings
{
    // Read time-out (also the connect limit), redirects, schemes, User-Agent and Accept.
    HttpSettings http;
    // Off only for the link check, which asks whether a page answers, not who serves it.
    bool verifyTls = true;
    int maxInFlight = 16;
    int maxPerHost = 4;
    // No transfer lasts longer than this, however slowly data keeps coming.
    std::chrono::seconds deadline { 120 };
    // A body beyond this size fails the transfer; 0 keeps no body at all.
    std::size_t maxBodyBytes = 16 * 1024 * 1024;
    // Ends a transfer as soon as the headers of a successful final answer are in, body unread:
    // all a check of the status needs.
    bool stopAtFinalHeaders = false;
    // Reads at most this many bytes of the body of a successful HTML answer and ends the transfer
    // there as a success (the head of a page is all a look at its title needs); a successful
    // answer of another type ends at its headers. 0: off, maxBodyBytes and stopAtFinalHeaders rule.
    std::size_t htmlPrefixBytes = 0;
    // Request headers besides User-Agent and Accept, as whole lines ("Accept-Language: ja").
    std::vector<std::string> extraHeaders;
    // A transfer whose final status is one of these is tried once more after the pause, before
    // its result counts (a site that turns away a burst of requests).
    std::vector<long> retryStatuses;
    std::chrono::milliseconds retryPause { 2000 };
    // Host names resolved to fixed addresses, in libcurl's "host:port:address" form; for tests.
    std::vector<std::string> resolve;
    // When set, runs on the worker for each result before it is reported, and what it gives
    // takes the place of the body: the receiver's thread gets only what it needs of a page.
    std::function<std::string(const HttpResult& result)> digest;
    // Cookies, in libcurl's Netscape line format, that every transfer starts with (for instance
    // the session of a logged-in script client). Transfers keep their own cookies apart.
    std::vector<std::string> cookies;
};

class BulkGet final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BulkGet)

public:
    BulkGet(std::vector<std::string> urls, BulkSettings settings, QObject* parent = nullptr);
    // Stops a run that is still going; never waits for the network.
    ~BulkGet() override;

    // Starts the run once; later calls do nothing.
    void start();
    // Ends the run: no further started() or done() follows, finished(true) comes next.
    void stop();
    bool running() const { return m_running; }

signals:
    void started(int index);
    void done(int index, const net::HttpResult& result);
    // The last signal of a run: every transfer done, or stopped.
    void finished(bool stopped);

private:
    struct Shared;
    std::vector<std::string> m_urls;
    BulkSettings m_settings;
    std::shared_ptr<Shared> m_shared;
    bool m_started = false;
    bool m_running = false;
};

} // namespace net

Q_DECLARE_METATYPE(net::HttpResult)
