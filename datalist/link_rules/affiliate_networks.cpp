// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_rules/affiliate_networks.h"

#include <QRegularExpression>

#include <array>

namespace linkcheck {

namespace {

// Turns a built-in table of networks into host lists that stored settings can replace, and matches
// hosts against such lists. affiliateNetworks asks the caller's function for the text under both
// keys of a table row and falls back to that row's defaults, while networkKeys hands out the same
// keys in the same order. Matching comes in two strengths: networkOfLink wants the exact link
// host, hostUnder also accepts subdomains.
struct NetworkRow
{
    const char* name;
    const char* linksKey;
    const char* domainsKey;
    const char* links; // defaults, blank-separated
    const char* domains;
};

// The networks whose links pass through their own host on the way to an advertiser. Shops that
// are their own network (Amazon, Yahoo! auctions, Rakuten) are left out: their links end on
// their own pages by design.
const std::array<NetworkRow, 10> kNetworks { {
    { "A8.net", "a8_links", "a8_domains", "px.a8.net", "a8.net" },
    { "もしもアフィリエイト", "moshimo_links", "moshimo_domains", "af.moshimo.com c.af.moshimo.com",
        "moshimo.com" },
    { "バリューコマース", "valuecommerce_links", "valuecommerce_domains", "ck.jp.ap.valuecommerce.com",
        "valuecommerce.com valuecommerce.ne.jp" },
    { "アクセストレード", "accesstrade_links", "accesstrade_domains", "h.accesstrade.net",
        "accesstrade.net" },
    { "afb", "afb_links", "afb_domains", "t.afi-b.com", "afi-b.com" },
    { "felmat", "felmat_links", "felmat_domains", "t.felmat.net", "felmat.net" },
    { "モバ8", "moba8_links", "moba8_domains", "px.moba8.net", "moba8.net" },
    { "インフォトップ", "infotop_links", "infotop_domains", "www.infotop.jp", "infotop.jp" },
    { "インフォカート", "infocart_links", "infocart_domains", "www.infocart.jp", "infocart.jp" },
    { "melzo", "melzo_links", "melzo_domains", "www.melzo.jp", "melzo.jp" },
} };

QStringList hostList(const QString& text)
{
    // A run of blanks and commas counts as one separator: "A.com, b.com" gives "a.com" and
    // "b.com". Static, so the pattern is built once.
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QStringList hosts = text.split(separators, Qt::SkipEmptyParts);
    for (QString& host : hosts)
        host = host.toLower();
    return hosts;
}

QStringList listOr(const QString& stored, const char* fallback)
{
    const QStringList hosts = hostList(stored);
    // The test is on the parsed list, not the text, so a stored " , " also falls back to the
    // defaults. A stored list with a host in it replaces the defaults and is not added to them.
    return hosts.isEmpty() ? hostList(QString::fromUtf8(fallback)) : hosts;
}

} // namespace

std::vector<NetworkKeys> networkKeys()
{
    std::vector<NetworkKeys> keys;
    for (const NetworkRow& row : kNetworks)
        keys.push_back({ row.linksKey, row.domainsKey });
    return keys;
}

std::vector<AffiliateNetwork> affiliateNetworks(const std::function<QString(const char* key)>& stored)
{
    std::vector<AffiliateNetwork> networks;
    for (const NetworkRow& row : kNetworks)
        networks.push_back({ QString::fromUtf8(row.name), listOr(stored(row.linksKey), row.links),
            listOr(stored(row.domainsKey), row.domains) });
    return networks;
}

std::vector<AffiliateNetwork> defaultAffiliateNetworks()
{
    // A null text for every key parses to no hosts, which selects the defaults throughout.
    return affiliateNetworks([](const char*) { return QString(); });
}

bool hostUnder(const QString& host, const QString& domain)
{
    // Without this an empty domain would match an empty host, and also any host written with a
    // trailing dot.
    if (domain.isEmpty())
        return false;
    // The added dot keeps the match on a label boundary: "px.a8.net" is under "a8.net",
    // "nota8.net" is not.
    return host.compare(domain, Qt::CaseInsensitive) == 0
        || host.endsWith(QLatin1Char('.') + domain, Qt::CaseInsensitive);
}

// The result points into networks, so it holds only while that vector lives and is not changed. If
// two networks list the same host, the earlier one wins.
const AffiliateNetwork* networkOfLink(const std::vector<AffiliateNetwork>& networks, const QString& host)
{
    for (const AffiliateNetwork& network : networks)
        for (const QString& linkHost : network.linkHosts)
            if (host.compare(linkHost, Qt::CaseInsensitive) == 0)
                return &network;
    return nullptr;
}

} // namespace linkcheck
