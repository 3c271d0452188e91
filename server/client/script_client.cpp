// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "server/client/script_client.h"

#include "platform/text/text_helpers.h"

#include <QUrl>

#include <algorithm>

namespace {

bool contains(const std::string& body, std::string_view marker)
{
    return body.find(marker) != std::string::npos;
}

// The login's token as the shortening page shows it: hex digits in the value of the hidden
// field "token"; empty where there is none.
std::string tokenOf(const std::string& page)
{
    constexpr std::string_view field = "name=\"token\" value=\"";
    const std::size_t at = page.find(field);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + field.size();
    const std::size_t end = page.find_first_not_of("0123456789abcdef", start);
    if (end == std::string::npos || page[end] != '"' || end - start > 128)
        return {};
    return page.substr(start, end - start);
}

} // namespace

net::HttpSettings ScriptClient::scriptSettings()
{
    net::HttpSettings settings;
    settings.readTimeout = std::chrono::seconds(15);
    settings.maxRedirects = 15;
    // The scripts are reached over plain HTTP only; an "https" script URL must fail the check.
    settings.plainHttpOnly = true;
    return settings;
}

ScriptClient::ScriptClient(net::HttpSettings settings)
    : m_settings(std::move(settings))
    , m_http(std::make_unique<net::HttpClient>(m_settings))
{ }

ScriptClient::~ScriptClient() = default;

void ScriptClient::reset_client()
{
    // Only a timer handler running inside the wait of one of this client's own requests can
    // get here while it is busy; the conversation must outlive that request, and the request's
    // caller resets afterwards if it fails.
    if (m_http->busy())
        return;
    m_http = std::make_unique<net::HttpClient>(m_settings);
    m_token.clear();
}

std::string ScriptClient::requestBase(const QString& scriptUrl)
{
    // Bytes 0 to 32 are ASCII in UTF-8, so the byte trim is the character trim.
    return withAsciiHost(text::PlainTrim(scriptUrl.toUtf8().toStdString()));
}

std::string ScriptClient::withAsciiHost(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const std::size_t start = scheme + 3;
    const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
    std::size_t hostStart = url.rfind('@', end == 0 ? 0 : end - 1);
    hostStart = hostStart == std::string::npos || hostStart < start ? start : hostStart + 1;
    std::size_t hostEnd = url.rfind(':', end == 0 ? 0 : end - 1);
    if (hostEnd == std::string::npos || hostEnd < hostStart || url.find(']', hostEnd) < end)
        hostEnd = end;
    const std::string host = url.substr(hostStart, hostEnd - hostStart);
    if (std::all_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return url;
    const QByteArray ascii = QUrl::toAce(QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size())));
    if (ascii.isEmpty())
        return url;
    return url.substr(0, hostStart) + ascii.toStdString() + url.substr(hostEnd);
}

bool ScriptClient::check_proc(const QString& scriptUrl)
{
    const net::HttpResult answer = m_http->get(requestBase(scriptUrl) + "?mode=check");
    if (!answer.ok()) {
        reset_client();
        return false;
    }
    return contains(answer.body, ">running<");
}

bool ScriptClient::script_login(const QString& scriptUrl, const QString& scriptPassword)
{
    const std::string base = requestBase(scriptUrl);
    m_token.clear();

    // 1. End any earlier login; the answer does not matter.
    if (!m_http->get(base + "logout.php").ok()) {
        reset_client();
        return false;
    }

    // 2. The login form must be there.
    const net::HttpResult form = m_http->get(base + "login.php");
    if (!form.ok()) {
        reset_client();
        return false;
    }
    if (!contains(form.body, "action=\"login.php\""))
        return false;

    // 3. The password post, redirects off: the scripts answer a good password with a 302 to
    // the shortening page, which step 4 fetches itself. The password travels as UTF-8, the
    // form the installer wrote into the configuration.
    const std::string password = text::PlainTrim(scriptPassword.toUtf8().toStdString());
    const std::string body = "password=" + text::UrlEncode(password);
    m_http->setReferer(base + "login.php");
    m_http->setFollowRedirects(false);
    const net::HttpResult posted
        = m_http->post(base + "login.php", body, "application/x-www-form-urlencoded");
    m_http->setReferer("");
    m_http->setFollowRedirects(true);
    const bool accepted = posted.ok() || (posted.failure == net::HttpFailure::Status && posted.status == 302);
    if (!accepted) {
        reset_client();
        return false;
    }

    // 4. Logged in exactly when the shortening form shows.
    const net::HttpResult page = m_http->get(base + "shorten.php");
    if (!page.ok()) {
        reset_client();
        return false;
    }
    if (!contains(page.body, "action=\"shorten.php\""))
        return false;
    m_token = tokenOf(page.body);
    return true;
}

std::string ScriptClient::withToken(const std::string& url) const
{
    return m_token.empty() ? url : url + "&token=" + m_token;
}

net::HttpResult ScriptClient::get(const std::string& url)
{
    return m_http->get(withAsciiHost(url));
}

net::HttpResult ScriptClient::post(
    const std::string& url, std::string_view body, const std::string& contentType)
{
    return m_http->post(withAsciiHost(url), body, contentType);
}

net::HttpResult ScriptClient::postMultipart(
    const std::string& url, const std::vector<net::MultipartPart>& parts)
{
    return m_http->postMultipart(withAsciiHost(url), parts);
}
