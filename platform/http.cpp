// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/http.h"

#include "platform/blocking_call.h"
#include "platform/curl_handle.h"
#include "platform/curl_transfer.h"

#include <algorithm>
#include <chrono>

namespace net {

namespace {

// Headers count as activity for the read time-out as much as the body does.
size_t noteHeader(char*, size_t size, size_t count, void* watch)
{
    static_cast<TransferWatch*>(watch)->poke();
    // curl takes any other count as a failure and ends the transfer.
    return size * count;
}

bool hasLineBreak(std::string_view value)
{
    // NUL needs a search of its own: in the "\r\n" literal it would only end the set of
    // characters.
    return value.find_first_of("\r\n") != std::string_view::npos
        || value.find('\0') != std::string_view::npos;
}

HttpResult refused(HttpFailure failure, std::string why)
{
    HttpResult result;
    result.failure = failure;
    result.error = std::move(why);
    return result;
}

} // namespace

// Everything one transfer needs, kept on the stack of get, post or postMultipart. curl holds raw
// pointers into it (headers, watch, sink), so it must neither move nor die before perform returns.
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
    // Only a view: the caller's bytes must stay unchanged until the request has ended.
    std::string_view body;
    std::string contentType;
    const std::vector<MultipartPart>* parts = nullptr;

    // Owned for the duration of the transfer.
    CurlStringList headers;
    std::optional<CurlMime> mime;
    TransferWatch watch;
    BodySink received;
};

HttpClient::HttpClient(HttpSettings settings)
    : m_settings(std::move(settings))
    , m_easy(std::make_unique<CurlEasy>())
{ }

// Defined here because the header only declares CurlEasy, and unique_ptr needs the complete type
// to destroy it.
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
    // The old entry goes first, so a name is held once, a new value moves to the end, and an empty
    // value is a plain removal.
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
    // The list from CURLINFO_COOKIELIST belongs to the caller; its strings have been copied into
    // lines by now.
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
    // Pointing at the caller's parts is enough, since perform blocks until the transfer is over.
    request.parts = &parts;
    return perform(request);
}

void HttpClient::configure(Request& request)
{
    CurlEasy& easy = *m_easy;
    // Every request starts from curl's defaults, so nothing of the previous one (method, body,
    // headers) leaks into it; connections and cookies survive the reset.
    easy.reset();

    setHttpBasics(easy, m_settings, request.url, m_followRedirects, request.headers);
    // A redirected POST stays a POST only where the server asks for it with 307/308, as browsers do.
    easy.set(CURLOPT_POSTREDIR, 0L, "CURLOPT_POSTREDIR");

    // At least 1 ms, because curl reads a time-out of 0 as no limit.
    const auto deadline
        = std::max<std::chrono::milliseconds>(std::chrono::milliseconds(1), m_settings.limits.deadline);
    easy.set(CURLOPT_TIMEOUT_MS, static_cast<long>(deadline.count()), "CURLOPT_TIMEOUT_MS");
    // An announced size above the limit ends the request before the body comes.
    easy.set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_settings.limits.maxBytes),
        "CURLOPT_MAXFILESIZE_LARGE");
    request.watch.idleLimit = std::max<std::chrono::seconds>(std::chrono::seconds(1), m_settings.readTimeout);
    watchTransfer(easy, request.watch);
    easy.set(CURLOPT_HEADERFUNCTION, &noteHeader, "CURLOPT_HEADERFUNCTION");
    easy.set(CURLOPT_HEADERDATA, static_cast<void*>(&request.watch), "CURLOPT_HEADERDATA");

    if (!m_referer.empty())
        easy.set(CURLOPT_REFERER, m_referer.c_str(), "CURLOPT_REFERER");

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
        // The explicit size lets a body contain NUL bytes; without it curl would measure the body
        // with strlen.
        easy.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()),
            "CURLOPT_POSTFIELDSIZE_LARGE");
        // An empty view may have a null data(), and null would make curl ask its read callback for
        // the body. curl does not copy the bytes given here.
        easy.set(CURLOPT_POSTFIELDS, request.body.empty() ? "" : request.body.data(), "CURLOPT_POSTFIELDS");
        request.headers.append("Content-Type: " + request.contentType);
        break;
    case Request::Method::Multipart:
        // Built only after the reset above, as a mime structure is tied to its easy handle.
        request.mime.emplace(easy);
        for (const MultipartPart& part : *request.parts)
            request.mime->addPart(part.name, part.data, part.fileName ? &*part.fileName : nullptr,
                part.contentType ? &*part.contentType : nullptr);
        easy.set(CURLOPT_MIMEPOST, request.mime->get(), "CURLOPT_MIMEPOST");
        break;
    }
    // Set once the list is complete: the first append to an empty curl_slist creates its head, so
    // an earlier get() could miss lines. curl keeps the pointer without copying the list.
    easy.set(CURLOPT_HTTPHEADER, request.headers.get(), "CURLOPT_HTTPHEADER");

    // Body data and headers feed the same watch, so either one puts off the idle time-out.
    request.received.activity = &request.watch.lastActivity;
    request.received.maxBytes = m_settings.limits.maxBytes;
    sinkBodyInto(easy, request.received);
}

HttpResult HttpClient::perform(Request& request)
{
    // Holds until perform returns. A second call made from the local event loop while this one
    // waits is turned away as Busy before it can reset the handle in use.
    const TransferGuard guard(m_busy);
    switch (guard.refusal()) {
    case TransferGuard::Refusal::None:
        break;
    case TransferGuard::Refusal::Busy:
        return refused(HttpFailure::Busy, "request already under way");
    case TransferGuard::Refusal::Cancelled:
        return refused(HttpFailure::Cancelled, "transfers cancelled");
    }
    // A line break would end the header early and start another one, and a NUL would cut the
    // string where curl takes it as a C string. Checked before configure, so nothing has been
    // handed to curl yet.
    if (hasLineBreak(request.url) || hasLineBreak(m_referer) || hasLineBreak(m_settings.accept)
        || hasLineBreak(request.contentType))
        return refused(HttpFailure::Transport, "line break in the URL or a header");
    for (const auto& [name, value] : m_headers)
        if (hasLineBreak(name) || hasLineBreak(value))
            return refused(HttpFailure::Transport, "line break in a header");

    try {
        configure(request);
    } catch (const CurlSetupError& error) {
        // A failed option becomes an ordinary result, so callers handle it like a lost connection.
        return refused(HttpFailure::Transport, error.what());
    }

    CurlEasy& easy = *m_easy;
    // The handle belongs to the worker thread until this returns; configure has to be done before
    // it and the answer read after it.
    const CURLcode code = runBlocking([&easy] { return easy.perform(); });
    // The code alone is ambiguous: CURLE_ABORTED_BY_CALLBACK means Cancelled or Timeout depending
    // on these flags, which httpFailureOf checks in that order.
    const TransferEnd end { code, request.watch.cancelled, request.watch.idle, request.received.tooLarge };
    return httpResultOf(easy, end, request.received);
}

} // namespace net
