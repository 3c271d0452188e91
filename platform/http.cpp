// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/http.h"

#include "platform/blocking_call.h"
#include "platform/curl_handle.h"
#include "platform/http_failure.h"

#include <algorithm>
#include <chrono>

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// Ends a transfer when nothing has moved, in either direction, for the read time-out. libcurl's
// low-speed limit would be the obvious tool, but it judges an average over several seconds: a
// stall after some data is noticed seconds late, and a slow trickle fails although data keeps
// coming.
struct IdleWatch
{
    Clock::duration limit {};
    Clock::time_point lastActivity = Clock::now();
    curl_off_t received = 0;
    curl_off_t sent = 0;
    bool expired = false;
    bool cancelled = false;

    void poke() { lastActivity = Clock::now(); }
};

int checkIdle(void* watch, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    auto* idle = static_cast<IdleWatch*>(watch);
    if (transfersCancelled()) {
        idle->cancelled = true;
        return 1;
    }
    if (received != idle->received || sent != idle->sent) {
        idle->received = received;
        idle->sent = sent;
        idle->poke();
    } else if (Clock::now() - idle->lastActivity >= idle->limit) {
        idle->expired = true;
        return 1;
    }
    return 0;
}

struct BodySink
{
    std::string bytes;
    IdleWatch* idle = nullptr;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

size_t appendToBody(char* data, size_t size, size_t count, void* target)
{
    auto* sink = static_cast<BodySink*>(target);
    if (!fitsWithin(sink->bytes.size(), size * count, sink->maxBytes)) {
        sink->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    sink->bytes.append(data, size * count);
    sink->idle->poke();
    return size * count;
}

size_t noteHeader(char*, size_t size, size_t count, void* watch)
{
    static_cast<IdleWatch*>(watch)->poke();
    return size * count;
}

bool hasLineBreak(std::string_view value)
{
    return value.find_first_of("\r\n") != std::string_view::npos
        || value.find('\0') != std::string_view::npos;
}

HttpResult refused(std::string why)
{
    HttpResult result;
    result.failure = HttpFailure::Transport;
    result.error = std::move(why);
    return result;
}

} // namespace

HttpFailure failureOfCurl(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HttpFailure::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::Timeout;
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpFailure::RedirectLimit;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpFailure::Protocol;
    default:
        return HttpFailure::Transport;
    }
}

struct HttpClient::Request
{
    enum class Method
    {
        Get,
        Post,
        Multipart
    };
    Method method = Method::Get;
    std::string url;
    std::string_view body;
    std::string contentType;
    const std::vector<MultipartPart>* parts = nullptr;

    // Owned for the duration of the transfer.
    CurlStringList headers;
    std::optional<CurlMime> mime;
    IdleWatch idle;
    BodySink received;
};

HttpClient::HttpClient(HttpSettings settings)
    : m_settings(std::move(settings))
    , m_easy(std::make_unique<CurlEasy>())
{ }

HttpClient::~HttpClient() = default;

void HttpClient::setReferer(std::string referer)
{
    m_referer = std::move(referer);
}

void HttpClient::setHeader(const std::string& name, std::string value)
{
    auto same = [&name](const auto& header) {
        return header.first == name;
    };
    m_headers.erase(std::remove_if(m_headers.begin(), m_headers.end(), same), m_headers.end());
    if (!value.empty())
        m_headers.emplace_back(name, std::move(value));
}

std::vector<std::string> HttpClient::cookies() const
{
    std::vector<std::string> lines;
    // The worker thread owns the handle while a request runs.
    if (m_busy)
        return lines;
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(m_easy->get(), CURLINFO_COOKIELIST, &list) != CURLE_OK)
        return lines;
    for (curl_slist* item = list; item; item = item->next)
        lines.emplace_back(item->data);
    curl_slist_free_all(list);
    return lines;
}

HttpResult HttpClient::get(const std::string& url)
{
    Request request;
    request.method = Request::Method::Get;
    request.url = url;
    return perform(request);
}

HttpResult HttpClient::post(const std::string& url, std::string_view body, const std::string& contentType)
{
    Request request;
    request.method = Request::Method::Post;
    request.url = url;
    request.body = body;
    request.contentType = contentType;
    return perform(request);
}

HttpResult HttpClient::postMultipart(const std::string& url, const std::vector<MultipartPart>& parts)
{
    Request request;
    request.method = Request::Method::Multipart;
    request.url = url;
    request.parts = &parts;
    return perform(request);
}

void HttpClient::configure(Request& request)
{
    CurlEasy& easy = *m_easy;
    // Every request starts from curl's defaults, so nothing of the previous one (method, body,
    // headers) leaks into it; connections and cookies survive the reset.
    easy.reset();

    const char* protocols = m_settings.tlsOnly ? "https" : m_settings.plainHttpOnly ? "http" : "http,https";
    easy.set(CURLOPT_PROTOCOLS_STR, protocols, "CURLOPT_PROTOCOLS_STR");
    easy.set(CURLOPT_REDIR_PROTOCOLS_STR, protocols, "CURLOPT_REDIR_PROTOCOLS_STR");
    if (!m_settings.trustedCertificates.empty())
        easy.set(CURLOPT_CAINFO, m_settings.trustedCertificates.c_str(), "CURLOPT_CAINFO");
    easy.set(CURLOPT_URL, request.url.c_str(), "CURLOPT_URL");
    easy.set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1), "CURLOPT_HTTP_VERSION");
    // The worker thread must not take signals for DNS time-outs.
    easy.set(CURLOPT_NOSIGNAL, 1L, "CURLOPT_NOSIGNAL");
    // "" switches the in-memory cookie engine on without reading a file.
    easy.set(CURLOPT_COOKIEFILE, "", "CURLOPT_COOKIEFILE");
    easy.set(CURLOPT_FOLLOWLOCATION, m_followRedirects ? 1L : 0L, "CURLOPT_FOLLOWLOCATION");
    easy.set(CURLOPT_MAXREDIRS, m_settings.maxRedirects, "CURLOPT_MAXREDIRS");
    // A redirected POST stays a POST only where the server asks for it with 307/308, as browsers do.
    easy.set(CURLOPT_POSTREDIR, 0L, "CURLOPT_POSTREDIR");

    const auto deadline
        = std::max<std::chrono::milliseconds>(std::chrono::milliseconds(1), m_settings.limits.deadline);
    easy.set(CURLOPT_TIMEOUT_MS, static_cast<long>(deadline.count()), "CURLOPT_TIMEOUT_MS");
    // An announced size above the limit ends the request before the body comes.
    easy.set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_settings.limits.maxBytes),
        "CURLOPT_MAXFILESIZE_LARGE");
    const auto limit = std::max<std::chrono::seconds>(std::chrono::seconds(1), m_settings.readTimeout);
    easy.set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(limit.count()), "CURLOPT_CONNECTTIMEOUT");
    request.idle.limit = limit;
    request.idle.poke();
    easy.set(CURLOPT_NOPROGRESS, 0L, "CURLOPT_NOPROGRESS");
    easy.set(CURLOPT_XFERINFOFUNCTION, &checkIdle, "CURLOPT_XFERINFOFUNCTION");
    easy.set(CURLOPT_XFERINFODATA, static_cast<void*>(&request.idle), "CURLOPT_XFERINFODATA");
    easy.set(CURLOPT_HEADERFUNCTION, &noteHeader, "CURLOPT_HEADERFUNCTION");
    easy.set(CURLOPT_HEADERDATA, static_cast<void*>(&request.idle), "CURLOPT_HEADERDATA");

    easy.set(CURLOPT_USERAGENT, m_settings.userAgent.c_str(), "CURLOPT_USERAGENT");
    if (!m_referer.empty())
        easy.set(CURLOPT_REFERER, m_referer.c_str(), "CURLOPT_REFERER");

    request.headers.append("Accept: " + m_settings.accept);
    for (const auto& [name, value] : m_headers)
        request.headers.append(name + ": " + value);
    // Old shared hosts answer "Expect: 100-continue" badly; send bodies at once.
    request.headers.append("Expect:");

    switch (request.method) {
    case Request::Method::Get:
        easy.set(CURLOPT_HTTPGET, 1L, "CURLOPT_HTTPGET");
        break;
    case Request::Method::Post:
        easy.set(CURLOPT_POST, 1L, "CURLOPT_POST");
        easy.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()),
            "CURLOPT_POSTFIELDSIZE_LARGE");
        easy.set(CURLOPT_POSTFIELDS, request.body.empty() ? "" : request.body.data(), "CURLOPT_POSTFIELDS");
        request.headers.append("Content-Type: " + request.contentType);
        break;
    case Request::Method::Multipart:
        request.mime.emplace(easy);
        for (const MultipartPart& part : *request.parts)
            request.mime->addPart(part.name, part.data, part.fileName ? &*part.fileName : nullptr,
                part.contentType ? &*part.contentType : nullptr);
        easy.set(CURLOPT_MIMEPOST, request.mime->get(), "CURLOPT_MIMEPOST");
        break;
    }
    easy.set(CURLOPT_HTTPHEADER, request.headers.get(), "CURLOPT_HTTPHEADER");

    request.received.idle = &request.idle;
    request.received.maxBytes = m_settings.limits.maxBytes;
    easy.set(CURLOPT_WRITEFUNCTION, &appendToBody, "CURLOPT_WRITEFUNCTION");
    easy.set(CURLOPT_WRITEDATA, static_cast<void*>(&request.received), "CURLOPT_WRITEDATA");
}

HttpResult HttpClient::perform(Request& request)
{
    // A timer handler running inside the wait of a request must not reuse the same handle.
    if (m_busy) {
        HttpResult result;
        result.failure = HttpFailure::Busy;
        result.error = "request already under way";
        return result;
    }
    if (transfersCancelled()) {
        HttpResult result;
        result.failure = HttpFailure::Cancelled;
        result.error = "transfers cancelled";
        return result;
    }
    if (hasLineBreak(request.url) || hasLineBreak(m_referer) || hasLineBreak(m_settings.accept)
        || hasLineBreak(request.contentType))
        return refused("line break in the URL or a header");
    for (const auto& [name, value] : m_headers)
        if (hasLineBreak(name) || hasLineBreak(value))
            return refused("line break in a header");

    m_busy = true;
    struct Unbusy
    {
        bool& flag;
        ~Unbusy() { flag = false; }
    } unbusy { m_busy };

    HttpResult result;
    try {
        configure(request);
    } catch (const CurlSetupError& error) {
        return refused(error.what());
    }

    CurlEasy& easy = *m_easy;
    const CURLcode code = runBlocking([&easy] { return easy.perform(); });

    result.failure = failureOfCurl(code);
    if (code == CURLE_ABORTED_BY_CALLBACK && request.idle.cancelled)
        result.failure = HttpFailure::Cancelled;
    else if (code == CURLE_ABORTED_BY_CALLBACK && request.idle.expired)
        result.failure = HttpFailure::Timeout;
    else if ((code == CURLE_WRITE_ERROR && request.received.tooLarge) || code == CURLE_FILESIZE_EXCEEDED)
        result.failure = HttpFailure::TooLarge;
    if (code != CURLE_OK)
        result.error = easy.errorText(code);
    result.status = easy.responseCode();
    char* finalUrl = nullptr;
    if (curl_easy_getinfo(easy.get(), CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl)
        result.finalUrl = finalUrl;
    if (result.failure != HttpFailure::TooLarge)
        result.body = std::move(request.received.bytes);
    if (result.failure == HttpFailure::None && (result.status < 200 || result.status > 299)) {
        result.failure = HttpFailure::Status;
        result.error = "status " + std::to_string(result.status);
    }
    return result;
}

} // namespace net
