// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Test helpers for the server scripts on the local test host: a script folder of one's
// own, installed from the built-in templates, and a plain HTTP client with a cookie store
// that follows no redirect, so every answer is seen as the server gave it.

#include "tests/sandbox/sandbox_env.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace script_test {

struct Response
{
    long status = 0; // 0: the request failed
    std::vector<std::pair<std::string, std::string>> headers; // in the order received
    std::string body;
    std::string error;

    // The first header of that name (case-insensitive), or nothing.
    std::optional<std::string> header(const std::string& name) const;
    std::vector<std::string> headerNames() const;
};

struct FilePart
{
    std::string fieldName;
    std::string fileName;
    std::string content;
};

class HttpClient final
{
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void setUserAgent(std::string agent) { m_userAgent = std::move(agent); }
    void setReferer(std::string referer) { m_referer = std::move(referer); }
    // The local address requests leave from, such as "127.0.0.2" (any of 127/8 reaches the host).
    void setSourceAddress(std::string address) { m_source = std::move(address); }
    // Further request headers, "Name: value", sent with every request from now on.
    void setExtraHeaders(std::vector<std::string> headers) { m_extraHeaders = std::move(headers); }

    Response get(const std::string& url);
    // A HEAD request: the answer's status and headers, no body.
    Response head(const std::string& url);
    // Fields are form-encoded in the given order.
    Response post(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields);
    Response postRaw(const std::string& url, const std::string& body, const std::string& contentType);
    Response postMultipart(const std::string& url, const std::vector<FilePart>& files);

    // A cookie's value as the client holds it, or empty.
    std::string cookie(const std::string& name) const;
    // Plants a cookie for 127.0.0.1, as a visitor may bring one along.
    void setCookie(const std::string& name, const std::string& value);

private:
    Response perform(const std::string& url, const std::string* body, const std::string& contentType,
        const std::vector<FilePart>* files);

    void* m_curl = nullptr;
    bool m_headOnly = false;
    std::string m_userAgent = "Mozilla/5.0 (X11; Linux x86_64) lintravo-tests";
    std::string m_referer;
    std::string m_source;
    std::vector<std::string> m_extraHeaders;
};

std::string formEncode(const std::string& text);

// One script folder under the test host's web root, with a name of its own so that tests
// run side by side. Removed again when the test ends.
class Site final
{
public:
    // `name` becomes part of the folder name; the process id is appended.
    explicit Site(const SandboxEnv& env, const std::string& name);
    ~Site();
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    // Writes every template as the installer makes it for `password`, with the line ends an
    // FTP host's ASCII transfer leaves (CR LF becomes LF), or with CR LF kept as a host that
    // does not translate leaves them.
    void install(const std::string& password, bool translateLineEnds = true, bool shortAddresses = false);

    const std::filesystem::path& dir() const { return m_dir; }
    std::string url() const { return m_url; } // ends with "/"
    std::string name() const { return m_name; }

    bool exists(const std::string& relative) const;
    std::string read(const std::string& relative) const;
    void write(const std::string& relative, const std::string& content) const;
    // Names of every file and folder below the site, relative, sorted.
    std::vector<std::string> listing() const;

    // The lines PHP added to Apache's error log about this site since it was made.
    std::vector<std::string> phpProblems() const;
    // The lines of Apache's access log for requests into this site, to see what reached it.
    std::vector<std::string> webAccessLog() const;

private:
    const SandboxEnv& m_env;
    std::string m_name;
    std::filesystem::path m_dir;
    std::string m_url;
    std::uintmax_t m_errorLogStart = 0;
};

// Logs `client` in through the scripts' own conversation: logout, login form, password post.
// True when the shortening page then shows its form.
bool login(HttpClient& client, const std::string& siteUrl, const std::string& password);

// The token of the login `client` holds, as the shortening page shows it; empty for none.
std::string sessionToken(HttpClient& client, const std::string& siteUrl);

// Lines of a text, each without its LF.
std::vector<std::string> splitLines(const std::string& text);
std::vector<std::string> splitFields(const std::string& line);

} // namespace script_test
