// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/bulk_get.h"

#include "platform/curl_handle.h"
#include "platform/curl_transfer.h"
#include "platform/host_queues.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace net {

namespace {

using Clock = TransferClock;

// Longest sleep of the worker between rounds; a stop wakes it at once.
constexpr int kRoundMs = 100;

struct Transfer
{
    int index = 0;
    int host = 0;
    CurlEasy easy;
    CurlStringList headers;
    CurlStringList resolve;
    BodySink body;
    bool stopAtFinalHeaders = false;
    bool onlyHtmlBodies = false;
    bool finalHeadersSeen = false;
    Clock::time_point startedAt = Clock::now();
    Clock::time_point lastActivity = Clock::now();
};

bool isHtml(Transfer& transfer)
{
    char* type = nullptr;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_CONTENT_TYPE, &type);
    if (!type)
        return true; // no type given: a page may still be there
    std::string lower(type);
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("html") != std::string::npos;
}

size_t receiveHeader(char* data, size_t size, size_t count, void* target)
{
    auto* transfer = static_cast<Transfer*>(target);
    const size_t bytes = size * count;
    transfer->lastActivity = Clock::now();
    const bool blankLine = bytes <= 2 && (bytes == 0 || data[0] == '\r' || data[0] == '\n');
    if ((transfer->stopAtFinalHeaders || transfer->onlyHtmlBodies) && blankLine) {
        long status = 0;
        curl_easy_getinfo(transfer->easy.get(), CURLINFO_RESPONSE_CODE, &status);
        // The headers of a 2xx answer are the final ones: redirects and 1xx are followed past.
        if (status >= 200 && status <= 299 && (transfer->stopAtFinalHeaders || !isHtml(*transfer))) {
            transfer->finalHeadersSeen = true;
            return 0;
        }
    }
    return bytes;
}

void configure(Transfer& transfer, const std::string& url, const BulkSettings& settings)
{
    CurlEasy& easy = transfer.easy;
    setHttpBasics(easy, settings.http, url, true, transfer.headers);
    easy.set(CURLOPT_SSL_VERIFYPEER, settings.verifyTls ? 1L : 0L, "CURLOPT_SSL_VERIFYPEER");
    easy.set(CURLOPT_SSL_VERIFYHOST, settings.verifyTls ? 2L : 0L, "CURLOPT_SSL_VERIFYHOST");
    // Each transfer has a cookie store of its own, for the cookies its redirects set.
    for (const std::string& cookie : settings.cookies)
        easy.set(CURLOPT_COOKIELIST, cookie.c_str(), "CURLOPT_COOKIELIST");
    for (const std::string& header : settings.extraHeaders)
        transfer.headers.append(header);
    easy.set(CURLOPT_HTTPHEADER, transfer.headers.get(), "CURLOPT_HTTPHEADER");
    if (!settings.resolve.empty()) {
        for (const std::string& entry : settings.resolve)
            transfer.resolve.append(entry);
        easy.set(CURLOPT_RESOLVE, transfer.resolve.get(), "CURLOPT_RESOLVE");
    }
    easy.set(CURLOPT_HTTPGET, 1L, "CURLOPT_HTTPGET");
    transfer.body.maxBytes = settings.htmlPrefixBytes > 0 ? settings.htmlPrefixBytes : settings.maxBodyBytes;
    transfer.body.keep = transfer.body.maxBytes > 0;
    transfer.body.cutAtMax = settings.htmlPrefixBytes > 0;
    transfer.onlyHtmlBodies = settings.htmlPrefixBytes > 0;
    transfer.body.activity = &transfer.lastActivity;
    sinkBodyInto(easy, transfer.body);
    easy.set(CURLOPT_HEADERFUNCTION, &receiveHeader, "CURLOPT_HEADERFUNCTION");
    easy.set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer), "CURLOPT_HEADERDATA");
    easy.set(CURLOPT_PRIVATE, static_cast<void*>(&transfer), "CURLOPT_PRIVATE");
    transfer.stopAtFinalHeaders = settings.stopAtFinalHeaders;
}

HttpResult resultOf(Transfer& transfer, CURLcode code)
{
    // The header callback's stop after a successful final answer is no failure.
    if ((transfer.finalHeadersSeen || transfer.body.cut) && code == CURLE_WRITE_ERROR)
        code = CURLE_OK;
    return httpResultOf(transfer.easy, { code, false, false, transfer.body.tooLarge }, transfer.body);
}

bool shouldRetry(const HttpResult& result, const BulkSettings& settings)
{
    return result.failure == HttpFailure::Status
        && std::find(settings.retryStatuses.begin(), settings.retryStatuses.end(), result.status)
        != settings.retryStatuses.end();
}

HttpResult timedOut(Transfer& transfer, const char* why)
{
    HttpResult result;
    result.failure = HttpFailure::Timeout;
    result.error = why;
    result.status = transfer.easy.responseCode();
    return result;
}

} // namespace

// What the worker and the object share. The worker may outlive the object: it then only
// finishes its clean-up and reports to nobody.
struct BulkGet::Shared
{
    // Recursive: a receiver connected without a context object runs on the worker, inside report().
    std::recursive_mutex mutex;
    BulkGet* owner = nullptr; // null once the object is gone or the run was stopped
    CURLM* multi = nullptr; // set while the worker's loop runs, for the wake-up
    std::atomic<bool> stop { false };

    // Calls notify with the owner, unless the run is over for the object.
    template<typename Notify> bool report(Notify&& notify)
    {
        std::lock_guard lock(mutex);
        if (!owner)
            return false;
        notify(*owner);
        return true;
    }

    void run(const std::vector<std::string>& urls, const BulkSettings& settings);
};

void BulkGet::Shared::run(const std::vector<std::string>& urls, const BulkSettings& settings)
{
    // Without a multi handle (curl cannot start) the run ends at once, nothing done.
    std::optional<CurlMulti> owned;
    try {
        owned.emplace();
    } catch (const CurlSetupError&) { }
    CURLM* handle = owned ? owned->get() : nullptr;
    {
        std::lock_guard lock(mutex);
        multi = handle;
    }
    HostQueues queues(urls, settings.maxPerHost);
    std::map<int, std::unique_ptr<Transfer>> inFlight;
    const int maxInFlight = std::max(1, settings.maxInFlight);

    bool slotFreed = false;
    // Transfers to be tried once more, and when.
    struct Retry
    {
        Clock::time_point due;
        int index = 0;
        int host = 0;
    };
    std::vector<Retry> later;
    std::set<int> retried;
    const auto finish = [&](int index, HttpResult result) {
        if (settings.digest)
            result.body = settings.digest(result);
        slotFreed = true;
        Transfer& transfer = *inFlight.at(index);
        owned->remove(transfer.easy);
        queues.release(transfer.host);
        inFlight.erase(index);
        report([&](BulkGet& owner) { emit owner.done(index, result); });
    };

    while (handle && !stop) {
        // Retries whose pause is over wait in their host's queue again, first of it.
        const Clock::time_point roundStart = Clock::now();
        std::erase_if(later, [&](const Retry& retry) {
            if (retry.due > roundStart)
                return false;
            queues.putBack(retry.index, retry.host);
            return true;
        });
        // Start what the limits allow, in list order, passing over rows of a busy host.
        while (static_cast<int>(inFlight.size()) < maxInFlight) {
            const std::optional<HostQueues::Next> next = queues.take();
            if (!next)
                break;
            const int index = next->index;
            const std::string& url = urls[static_cast<std::size_t>(index)];
            auto transfer = std::make_unique<Transfer>();
            transfer->index = index;
            transfer->host = next->host;
            // A retry goes on from the receiver's view: it started once.
            if (!retried.contains(index))
                report([&](BulkGet& owner) { emit owner.started(index); });
            try {
                configure(*transfer, url, settings);
            } catch (const CurlSetupError& error) {
                queues.release(next->host);
                HttpResult failed;
                failed.failure = HttpFailure::Transport;
                failed.error = error.what();
                report([&](BulkGet& owner) { emit owner.done(index, failed); });
                continue;
            }
            if (!owned->add(transfer->easy)) {
                queues.release(next->host);
                HttpResult failed;
                failed.failure = HttpFailure::Transport;
                failed.error = "cannot add the transfer";
                report([&](BulkGet& owner) { emit owner.done(index, failed); });
                continue;
            }
            inFlight.emplace(index, std::move(transfer));
        }
        if (inFlight.empty() && queues.empty() && later.empty())
            break;

        int running = 0;
        curl_multi_perform(handle, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(handle, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            void* data = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &data);
            auto* transfer = static_cast<Transfer*>(data);
            HttpResult result = resultOf(*transfer, message->data.result);
            if (shouldRetry(result, settings) && retried.insert(transfer->index).second) {
                const int index = transfer->index;
                const int host = transfer->host;
                owned->remove(transfer->easy);
                queues.release(host);
                inFlight.erase(index);
                slotFreed = true;
                later.push_back({ Clock::now() + settings.retryPause, index, host });
                continue;
            }
            finish(transfer->index, std::move(result));
        }
        // The read time-out counts from the last byte in either direction (the connection and the
        // TLS handshake included); the deadline from the start.
        const Clock::time_point now = Clock::now();
        std::vector<std::pair<int, const char*>> expired;
        for (const auto& [index, transfer] : inFlight) {
            if (now - transfer->lastActivity >= settings.http.readTimeout)
                expired.emplace_back(index, "no data within the read time-out");
            else if (now - transfer->startedAt >= settings.deadline)
                expired.emplace_back(index, "transfer deadline passed");
        }
        for (const auto& [index, why] : expired)
            finish(index, timedOut(*inFlight.at(index), why));

        // A freed slot is filled at once rather than after the next socket wakes the worker.
        const bool startMore = std::exchange(slotFreed, false) && !queues.empty();
        if (!stop && !startMore)
            curl_multi_poll(handle, nullptr, 0, kRoundMs, nullptr);
    }

    // The object hears of the end before the clean-up, which may take a moment with many
    // connections open.
    const bool stopped = stop;
    report([&](BulkGet& owner) { emit owner.finished(stopped); });
    {
        std::lock_guard lock(mutex);
        owner = nullptr;
        multi = nullptr;
    }
    for (auto& [index, transfer] : inFlight)
        owned->remove(transfer->easy);
    inFlight.clear();
}

BulkGet::BulkGet(std::vector<std::string> urls, BulkSettings settings, QObject* parent)
    : QObject(parent)
    , m_urls(std::move(urls))
    , m_settings(std::move(settings))
    , m_shared(std::make_shared<Shared>())
{
    qRegisterMetaType<net::HttpResult>();
    // The run is over for this object with finished(), whatever the worker still does.
    connect(this, &BulkGet::finished, this, [this] { m_running = false; });
}

BulkGet::~BulkGet()
{
    stop();
}

void BulkGet::start()
{
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    m_shared->owner = this;
    std::thread([shared = m_shared, urls = m_urls, settings = m_settings] {
        shared->run(urls, settings);
    }).detach();
}

void BulkGet::stop()
{
    if (!m_started)
        return;
    std::lock_guard lock(m_shared->mutex);
    m_shared->stop = true;
    if (m_shared->owner) {
        // Nothing more reaches the object from the worker: finished(true) is posted here, after
        // every signal the worker posted before.
        BulkGet* owner = std::exchange(m_shared->owner, nullptr);
        QMetaObject::invokeMethod(
            owner, [owner] { emit owner->finished(true); }, Qt::QueuedConnection);
    }
    if (m_shared->multi)
        curl_multi_wakeup(m_shared->multi);
}

} // namespace net
