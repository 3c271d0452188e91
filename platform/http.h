// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// One HTTP conversation over a libcurl easy handle: its own cookie store, connection reuse,
// the program's User-Agent and Accept headers, a read time-out and bounded redirects. Every
// request blocks its caller; on the user-interface thread the window keeps painting meanwhile
// (platform/blocking_call.h). Strings are bytes: URLs and bodies go out exactly as given.

#include "platform/transfer_limits.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

inline constexpr std::string_view kProgramUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
inline constexpr std::string_view kProgramAccept = "text/html, */*";

struct HttpSettings
{
    // No data for this long, in either direction, ends a request as timed out. Also the limit
    // for establishing the connection.
    std::chrono::seconds readTimeout { 15 };
    // Redirects followed in a row before the request fails.
    long maxRedirects = 15;
    // Only plain http URLs, and redirects to plain http; otherwise http and https.
    bool plainHttpOnly = false;
    // Only https URLs, and redirects to https (a peer whose answers must not be forged).
    bool tlsOnly = false;
    // A PEM file of the certificates trusted in place of the system's; empty: the system's.
    // Set only where a caller serves its own test peer.
    std::string trustedCertificates = {};
    std::string userAgent { kProgramUserAgent };
    std::string accept { kProgramAccept };
    // The largest answer taken and the longest a request may take.
    TransferLimits limits = {};
};

enum class HttpFailure
{
    None,
    Transport, // no connection, connection lost, malformed answer, bad URL
    Timeout, // no data for the read time-out, or the request's deadline passed
    RedirectLimit, // more redirects than allowed
    Protocol, // a URL or a redirect target of a scheme this client does not speak
    Status, // an answer arrived, but its final status is outside 200..299
    Busy, // called again while a request of the same client was under way
    TooLarge, // the answer grew past the size limit; its body is dropped
    Cancelled, // ended by cancelTransfers (the main window closes)
};

struct HttpResult
{
    HttpFailure failure = HttpFailure::None;
    // Final status code; 0 when no answer arrived.
    long status = 0;
    // Body of the final answer, bytes as received (bodies of followed redirects are dropped).
    std::string body;
    // URL of the final answer, after redirects.
    std::string finalUrl;
    // Content-Type header of the final answer; "" when it had none.
    std::string contentType;
    // What went wrong, in libcurl's words; for diagnostics only, never shown as is.
    std::string error;

    bool ok() const { return failure == HttpFailure::None; }
    // An answer arrived (any status).
    bool answered() const { return failure == HttpFailure::None || failure == HttpFailure::Status; }
};

struct MultipartPart
{
    std::string name;
    std::string data;
    // Set for a file part: the file name the part announces.
    std::optional<std::string> fileName;
    // The part's own Content-Type; libcurl's default when unset.
    std::optional<std::string> contentType;
};

class CurlEasy;

class HttpClient final
{
public:
    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResult get(const std::string& url);
    // Sends exactly these body bytes with this Content-Type and a Content-Length.
    HttpResult post(const std::string& url, std::string_view body, const std::string& contentType);
    // multipart/form-data; the boundary and the Content-Type header are libcurl's.
    HttpResult postMultipart(const std::string& url, const std::vector<MultipartPart>& parts);

    // Sent with every following request until changed; empty sends none.
    void setReferer(std::string referer);
    const std::string& referer() const { return m_referer; }

    void setFollowRedirects(bool follow) { m_followRedirects = follow; }
    bool followRedirects() const { return m_followRedirects; }

    void setAccept(std::string accept) { m_settings.accept = std::move(accept); }
    // A further request header ("Accept-Language", "Pragma"); an empty value removes it.
    void setHeader(const std::string& name, std::string value);

    // The cookie store in libcurl's Netscape line format, one cookie a line.
    std::vector<std::string> cookies() const;

    const HttpSettings& settings() const { return m_settings; }

    // A request of this client is under way (its caller waits in a local event loop).
    bool busy() const { return m_busy; }

private:
    struct Request;
    HttpResult perform(Request& request);
    void configure(Request& request);

    HttpSettings m_settings;
    std::unique_ptr<CurlEasy> m_easy;
    std::string m_referer;
    std::vector<std::pair<std::string, std::string>> m_headers;
    bool m_followRedirects = true;
    bool m_busy = false;
};

} // namespace net
