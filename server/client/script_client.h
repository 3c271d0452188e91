// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The client side of every exchange with a server's installed scripts: one HTTP conversation
// with its own cookie store, plain HTTP only. Operations compose reset_client, check_proc and
// script_login, then send their own request on the same logged-in conversation through get,
// post or postMultipart. Neither check_proc nor script_login shows anything; callers choose
// the message from the boolean result.

#include "platform/http.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ScriptClient final
{
public:
    // The settings of every conversation with the scripts: 15 s read time-out, up to 15
    // redirects, plain http only, the program's User-Agent and Accept headers.
    static net::HttpSettings scriptSettings();

    // Tests pass shorter time-outs; the program uses the default.
    explicit ScriptClient(net::HttpSettings settings = scriptSettings());
    ~ScriptClient();
    ScriptClient(const ScriptClient&) = delete;
    ScriptClient& operator=(const ScriptClient&) = delete;

    // A fresh conversation: no cookies, no Referer, no extra headers, redirects on. Does
    // nothing while a request of the current conversation is under way.
    void reset_client();

    // Do the scripts answer at this script URL? Uses the current conversation as it is.
    bool check_proc(const QString& scriptUrl);

    // Logs in with the server's authentication password; true when the conversation now holds
    // a logged-in session of that server's scripts.
    bool script_login(const QString& scriptUrl, const QString& scriptPassword);

    // A request that changes something by GET (backup, access reset) with the token of the
    // current login appended as "&token=", which the scripts require of it. Scripts installed by
    // older versions show no token and need none: the URL then stays as it is.
    std::string withToken(const std::string& url) const;

    // The operations' own requests on the current conversation. URLs and bodies are bytes and
    // go out as given, the host in ASCII form; a failure does not reset (the caller decides).
    net::HttpResult get(const std::string& url);
    net::HttpResult post(const std::string& url, std::string_view body, const std::string& contentType);
    net::HttpResult postMultipart(const std::string& url, const std::vector<net::MultipartPart>& parts);

    // The current conversation, for its Referer, extra headers and cookies. Replaced by
    // reset_client, so hold no reference across one.
    net::HttpClient& http() { return *m_http; }

    // The script URL as requests use it: the entry's text with leading and trailing characters
    // of code 32 or less removed, as UTF-8, the host in ASCII form.
    static std::string requestBase(const QString& scriptUrl);

    // A URL with its host in ASCII form ("xn--" and Punycode for a Unicode name), everything
    // else as it is. Requests go out so, as curl would send them where the locale lets it
    // convert; and the Referer must name the host as the Host header does, for the scripts
    // refuse a Referer that names another.
    static std::string withAsciiHost(const std::string& url);

private:
    net::HttpSettings m_settings;
    std::unique_ptr<net::HttpClient> m_http;
    std::string m_token; // of the current login, from the shortening page; empty for none
};
