// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/curl_transfer.h"

#include "platform/http_failure.h"
#include "platform/transfer_limits.h"

#include <algorithm>

namespace net {

namespace {

// Supplies the callbacks and option sets that HTTP and other curl transfers run with. While a
// transfer runs, curl hands arriving bytes to the sink and progress counts to the watch; either
// callback can end it and leaves the reason in flags of its struct, since curl's own code tells
// just that a callback stopped it. TransferGuard brackets the use of a client through its busy
// flag. For HTTP, setHttpBasics prepares the handle and httpResultOf turns the end into a result.
size_t appendToSink(char* data, size_t size, size_t count, void* target)
{
    auto* sink = static_cast<BodySink*>(target);
    const size_t bytes = size * count;
    if (sink->activity)
        *sink->activity = TransferClock::now();
    if (!sink->keep)
        return bytes;
    // The whole chunk is tested before anything is stored. With maxBytes 100, 90 bytes held and 30
    // arriving, cutAtMax keeps 10 more and stops; without it none of the 30 are added. The inner
    // min keeps the unsigned subtraction from wrapping.
    if (!fitsWithin(sink->bytes.size(), bytes, sink->maxBytes)) {
        if (sink->cutAtMax) {
            sink->bytes.append(
                data, std::min(bytes, sink->maxBytes - std::min(sink->maxBytes, sink->bytes.size())));
            sink->cut = true;
            return 0;
        }
        sink->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    sink->bytes.append(data, bytes);
    return bytes;
}

// A nonzero return makes curl abort the transfer. Cancellation is tested first, so it also ends a
// transfer whose data is still flowing.
int checkWatch(void* target, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    auto* watch = static_cast<TransferWatch*>(target);
    if (transfersCancelled() || (watch->stop && watch->stop->load())) {
        watch->cancelled = true;
        return 1;
    }
    // The counters are totals, so a change in either one means bytes moved since the last call and
    // restarts the idle period.
    if (received != watch->received || sent != watch->sent) {
        watch->received = received;
        watch->sent = sent;
        watch->poke();
    } else if (watch->idleLimit > TransferClock::duration::zero()
        && TransferClock::now() - watch->lastActivity >= watch->idleLimit) {
        watch->idle = true;
        return 1;
    }
    return 0;
}

} // namespace

void sinkBodyInto(CurlEasy& easy, BodySink& sink)
{
    easy.set(CURLOPT_WRITEFUNCTION, &appendToSink, "CURLOPT_WRITEFUNCTION");
    easy.set(CURLOPT_WRITEDATA, static_cast<void*>(&sink), "CURLOPT_WRITEDATA");
}

void watchTransfer(CurlEasy& easy, TransferWatch& watch)
{
    // Starts the idle period now, not when the watch was created, which may have been well before
    // the transfer.
    watch.poke();
    easy.set(CURLOPT_NOPROGRESS, 0L, "CURLOPT_NOPROGRESS");
    easy.set(CURLOPT_XFERINFOFUNCTION, &checkWatch, "CURLOPT_XFERINFOFUNCTION");
    easy.set(CURLOPT_XFERINFODATA, static_cast<void*>(&watch), "CURLOPT_XFERINFODATA");
}

TransferGuard::TransferGuard(bool& busy)
{
    // A refused guard keeps m_busy null, so its destructor does not clear the flag that the
    // running transfer still holds.
    if (busy) {
        m_refusal = Refusal::Busy;
        return;
    }
    if (transfersCancelled()) {
        m_refusal = Refusal::Cancelled;
        return;
    }
    busy = true;
    m_busy = &busy;
}

TransferGuard::~TransferGuard()
{
    if (m_busy)
        *m_busy = false;
}

void setHttpBasics(CurlEasy& easy, const HttpSettings& settings, const std::string& url, bool followRedirects,
    CurlStringList& headers)
{
    // tlsOnly wins when both flags are set. Redirects get the same list, so with tlsOnly curl
    // refuses a redirect from https to http.
    const char* protocols = settings.tlsOnly ? "https" : settings.plainHttpOnly ? "http" : "http,https";
    easy.set(CURLOPT_PROTOCOLS_STR, protocols, "CURLOPT_PROTOCOLS_STR");
    easy.set(CURLOPT_REDIR_PROTOCOLS_STR, protocols, "CURLOPT_REDIR_PROTOCOLS_STR");
    if (!settings.trustedCertificates.empty())
        easy.set(CURLOPT_CAINFO, settings.trustedCertificates.c_str(), "CURLOPT_CAINFO");
    easy.set(CURLOPT_URL, url.c_str(), "CURLOPT_URL");
    easy.set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1), "CURLOPT_HTTP_VERSION");
    // A worker thread must not take signals for DNS time-outs.
    easy.set(CURLOPT_NOSIGNAL, 1L, "CURLOPT_NOSIGNAL");
    // "" switches the in-memory cookie engine on without reading a file.
    easy.set(CURLOPT_COOKIEFILE, "", "CURLOPT_COOKIEFILE");
    easy.set(CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L, "CURLOPT_FOLLOWLOCATION");
    easy.set(CURLOPT_MAXREDIRS, settings.maxRedirects, "CURLOPT_MAXREDIRS");
    // At least one second, because curl reads a connect timeout of 0 as its own long default.
    const auto limit = std::max<std::chrono::seconds>(std::chrono::seconds(1), settings.readTimeout);
    easy.set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(limit.count()), "CURLOPT_CONNECTTIMEOUT");
    easy.set(CURLOPT_USERAGENT, settings.userAgent.c_str(), "CURLOPT_USERAGENT");
    headers.append("Accept: " + settings.accept);
}

HttpResult httpResultOf(const CurlEasy& easy, const TransferEnd& end, BodySink& body)
{
    HttpResult result;
    result.failure = httpFailureOf(end);
    // Tested before the code, since curl would describe the stopped write as a plain write error.
    if (end.tooLarge)
        result.error = "answer larger than allowed";
    else if (end.code != CURLE_OK)
        result.error = easy.errorText(end.code);
    result.status = easy.responseCode();
    // Both strings belong to the handle and are copied into the result; curl gives null for the
    // content type when the server sent none.
    char* finalUrl = nullptr;
    if (curl_easy_getinfo(easy.get(), CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl)
        result.finalUrl = finalUrl;
    char* contentType = nullptr;
    if (curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        result.contentType = contentType;
    // Moves the bytes out of the sink. Other failures keep what had arrived, and so does a bad
    // status, whose page may be of use to the caller.
    if (result.failure != HttpFailure::TooLarge)
        result.body = std::move(body.bytes);
    // Applies when nothing failed before, so a transport error is not replaced by a status error.
    // A 302 that was not followed ends up here as Status.
    if (result.failure == HttpFailure::None && (result.status < 200 || result.status > 299)) {
        result.failure = HttpFailure::Status;
        result.error = "status " + std::to_string(result.status);
    }
    return result;
}

} // namespace net
