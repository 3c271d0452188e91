// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/rules/user_agent_rules.h"

#include <vector>

namespace visitors {

namespace {

struct Rule
{
    std::vector<QStringView> markers; // any of them
    QStringView name;
};

// Programs that fetch pages on their own; matched without regard to case ("Googlebot", "bingbot").
const Rule kRobots { { u"bot", u"crawl", u"spider", u"slurp", u"curl/", u"wget/", u"python-", u"libwww",
                         u"http-client", u"httpclient", u"headless", u"facebookexternalhit" },
    u"ボット" };

// The first rule that matches names the browser. The order matters: Edge, Opera and Samsung's
// browser also say "Chrome/", Chrome also says "Safari/", and the apps' own browsers say both.
const Rule kBrowsers[] = {
    { { u" Line/" }, u"LINE" },
    { { u"FBAN/", u"FBAV/" }, u"Facebook" },
    { { u"Instagram" }, u"Instagram" },
    { { u"Edg/", u"Edge/", u"EdgA/", u"EdgiOS/" }, u"Edge" },
    { { u"OPR/", u"Opera" }, u"Opera" },
    { { u"SamsungBrowser/" }, u"Samsung Internet" },
    { { u"Firefox/", u"FxiOS/" }, u"Firefox" },
    { { u"CriOS/", u"Chrome/", u"Chromium/" }, u"Chrome" },
    { { u"MSIE ", u"Trident/" }, u"Internet Explorer" },
    { { u"Safari/" }, u"Safari" },
};

// The first rule that matches names the device. iPads also say "Mobile/"; Android phones say
// "Mobile", Android tablets do not; Windows Phone also says "Windows".
const Rule kDevices[] = {
    { { u"iPad", u"Tablet", u"Kindle", u"Silk/" }, u"タブレット" },
    { { u"DoCoMo/", u"KDDI-", u"UP.Browser", u"SoftBank/", u"Vodafone/", u"J-PHONE/", u"WILLCOM" },
        u"携帯電話" },
    { { u"iPhone", u"iPod", u"Windows Phone", u"Mobile", u"Mobi" }, u"スマートフォン" },
    { { u"Android" }, u"タブレット" },
    { { u"Windows", u"Macintosh", u"X11", u"CrOS", u"Linux" }, u"パソコン" },
};

constexpr QStringView kNoAgent = u"(なし)";
constexpr QStringView kOtherBrowser = u"その他";
constexpr QStringView kUnknownDevice = u"不明";

bool matches(const Rule& rule, QStringView text, Qt::CaseSensitivity sensitivity)
{
    for (const QStringView marker : rule.markers)
        if (text.contains(marker, sensitivity))
            return true;
    return false;
}

QString firstMatch(const Rule* first, const Rule* last, QStringView text, QStringView otherwise)
{
    for (const Rule* rule = first; rule != last; ++rule)
        if (matches(*rule, text, Qt::CaseSensitive))
            return rule->name.toString();
    return otherwise.toString();
}

} // namespace

UserAgentKind classifyUserAgent(QStringView userAgent)
{
    const QStringView agent = userAgent.trimmed();
    if (agent.isEmpty())
        return { kNoAgent.toString(), kUnknownDevice.toString() };
    if (matches(kRobots, agent, Qt::CaseInsensitive))
        return { kRobots.name.toString(), kRobots.name.toString() };
    return { firstMatch(std::begin(kBrowsers), std::end(kBrowsers), agent, kOtherBrowser),
        firstMatch(std::begin(kDevices), std::end(kDevices), agent, kUnknownDevice) };
}

} // namespace visitors
