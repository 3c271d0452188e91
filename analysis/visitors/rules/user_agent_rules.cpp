// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/rules/user_agent_rules.h"

#include <QByteArray>

#include <array>

#include <string_view>
#include <vector>

namespace visitors {

namespace {

using namespace std::string_view_literals;

struct Rule
{
    std::vector<std::string_view> markers; // any of them
    QStringView name;
};

// The unfurlers of social and chat apps, which open a link seconds after it is posted to show
// its card. Asked before the robots: most of them also say "bot", and Apple's says
// "facebookexternalhit" and "Twitterbot" after a browser's words. Matched in lowercase.
const Rule kPreviews { { "facebookexternalhit"sv, "facebookcatalog"sv, "facebot"sv, "twitterbot"sv,
                           "slackbot"sv, "slack-imgproxy"sv, "discordbot"sv, "linkedinbot"sv,
                           "telegrambot"sv, "whatsapp/"sv, "line-poker"sv, "skypeuripreview"sv,
                           "microsoftpreview"sv, "iframely"sv, "embedly"sv, "redditbot"sv,
                           "pinterestbot"sv, "vkshare"sv, "kakaotalk-scrap"sv, "snap url preview"sv,
                           "mastodon/"sv, "bluesky"sv, "cardyb"sv, "tumblr/"sv, "misskey"sv,
                           "mattermost-bot"sv, "google-pagerenderer"sv },
    u"プレビュー" };

// Programs that fetch pages on their own: search engines, SEO tools, monitors, command-line,
// library and headless clients. Matched in lowercase, so "Googlebot" and "bingbot" both.
const Rule kRobots { { "bot"sv, "crawl"sv, "spider"sv, "slurp"sv, "curl/"sv, "wget/"sv, "python-"sv,
                         "python/"sv, "libwww"sv, "http-client"sv, "httpclient"sv, "headless"sv,
                         "go-http-client"sv, "okhttp"sv, "java/"sv, "axios/"sv, "node-fetch"sv,
                         "undici"sv, "guzzlehttp"sv, "scrapy"sv, "phantomjs"sv, "lighthouse"sv,
                         "pingdom"sv, "statuscake"sv, "site24x7"sv, "uptime"sv, "monitor"sv,
                         "check_http"sv, "nagios"sv, "zabbix"sv, "gtmetrix"sv, "ptst/"sv,
                         "bingpreview"sv, "mediapartners-google"sv, "feedfetcher"sv, "google-"sv,
                         "yandex"sv, "semrush"sv, "ahrefs"sv, "archive.org"sv, "ia_archiver"sv,
                         "httrack"sv, "postmanruntime"sv, "insomnia/"sv },
    u"ボット" };

// The first rule that matches names the browser. The order matters: Edge, Opera and Samsung's
// browser also say "Chrome/", Chrome also says "Safari/", and the apps' own browsers say both.
const Rule kBrowsers[] = {
    { { " Line/"sv }, u"LINE" },
    { { "FBAN/"sv, "FBAV/"sv }, u"Facebook" },
    { { "Instagram"sv }, u"Instagram" },
    { { "Edg/"sv, "Edge/"sv, "EdgA/"sv, "EdgiOS/"sv }, u"Edge" },
    { { "OPR/"sv, "Opera"sv }, u"Opera" },
    { { "SamsungBrowser/"sv }, u"Samsung Internet" },
    { { "Firefox/"sv, "FxiOS/"sv }, u"Firefox" },
    { { "CriOS/"sv, "Chrome/"sv, "Chromium/"sv }, u"Chrome" },
    { { "MSIE "sv, "Trident/"sv }, u"Internet Explorer" },
    { { "Safari/"sv }, u"Safari" },
};

// The first rule that matches names the device. iPads also say "Mobile/"; Android phones say
// "Mobile", Android tablets do not; Windows Phone also says "Windows".
const Rule kDevices[] = {
    { { "iPad"sv, "Tablet"sv, "Kindle"sv, "Silk/"sv }, u"タブレット" },
    { { "DoCoMo/"sv, "KDDI-"sv, "UP.Browser"sv, "SoftBank/"sv, "Vodafone/"sv, "J-PHONE/"sv, "WILLCOM"sv },
        u"携帯電話" },
    { { "iPhone"sv, "iPod"sv, "Windows Phone"sv, "Mobile"sv, "Mobi"sv }, u"スマートフォン" },
    { { "Android"sv }, u"タブレット" },
    { { "Windows"sv, "Macintosh"sv, "X11"sv, "CrOS"sv, "Linux"sv }, u"パソコン" },
};

// The markers of a rule by their first byte, so that a text is scanned once however many markers
// the rule has: the programs' tables are long, and a busy log holds many distinct agents.
class MarkerSet
{
public:
    explicit MarkerSet(const Rule& rule)
    {
        for (const std::string_view marker : rule.markers)
            m_byFirst[static_cast<unsigned char>(marker.front())].push_back(marker);
    }

    bool anyIn(std::string_view text) const
    {
        for (std::size_t at = 0; at < text.size(); ++at)
            for (const std::string_view marker : m_byFirst[static_cast<unsigned char>(text[at])])
                if (text.compare(at, marker.size(), marker) == 0)
                    return true;
        return false;
    }

private:
    std::array<std::vector<std::string_view>, 256> m_byFirst;
};

const MarkerSet kPreviewMarkers(kPreviews);
const MarkerSet kRobotMarkers(kRobots);

constexpr QStringView kNoAgent = u"(なし)";
constexpr QStringView kOtherBrowser = u"その他";
constexpr QStringView kUnknownDevice = u"不明";

bool matches(const Rule& rule, std::string_view text)
{
    for (const std::string_view marker : rule.markers)
        if (text.find(marker) != std::string_view::npos)
            return true;
    return false;
}

QString firstMatch(const Rule* first, const Rule* last, std::string_view text, QStringView otherwise)
{
    for (const Rule* rule = first; rule != last; ++rule)
        if (matches(*rule, text))
            return rule->name.toString();
    return otherwise.toString();
}

} // namespace

UserAgentKind classifyUserAgent(QStringView userAgent)
{
    const QStringView agent = userAgent.trimmed();
    if (agent.isEmpty())
        return { kNoAgent.toString(), kUnknownDevice.toString(), AgentClass::Bot };
    // Every marker is ASCII: searched in a one-byte copy (other characters become "?"), which
    // is several times faster than in the text itself, and once more in lowercase for robots.
    const QByteArray bytes = agent.toLatin1();
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const QByteArray lower = bytes.toLower();
    const std::string_view lowerText(lower.constData(), static_cast<std::size_t>(lower.size()));
    // The lists of browsers and devices name both kinds of program "ボット", as they always did.
    if (kPreviewMarkers.anyIn(lowerText))
        return { kRobots.name.toString(), kRobots.name.toString(), AgentClass::Preview };
    if (kRobotMarkers.anyIn(lowerText))
        return { kRobots.name.toString(), kRobots.name.toString(), AgentClass::Bot };
    return { firstMatch(std::begin(kBrowsers), std::end(kBrowsers), text, kOtherBrowser),
        firstMatch(std::begin(kDevices), std::end(kDevices), text, kUnknownDevice), AgentClass::Human };
}

} // namespace visitors
