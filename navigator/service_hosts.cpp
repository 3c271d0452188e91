// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/service_hosts.h"

#include "core/settings/settings_store.h"

#include <array>

namespace navigator {

namespace {

// Ties settings keys to the fields of ServiceHosts through one table, so that defaults, reading
// and writing cover the same hosts. Each of the three loops walks the table and reaches its field
// through a member pointer. Reading falls back to the table's own host name, field by field, while
// writing stores the fields as they stand.
struct HostKey
{
    const char* key;
    QString ServiceHosts::*member;
    const char* fallback;
};

// The size must match the rows: too few rows would leave null entries at the end, which the loops
// would dereference. A field without a row here stays empty after reading and is not written.
const std::array<HostKey, 18> kHostKeys { {
    { "infotop_site", &ServiceHosts::infotopSite, "www.infotop.jp" },
    { "infocart_site", &ServiceHosts::infocartSite, "www.infocart.jp" },
    { "amazon_associates", &ServiceHosts::amazonAssociates, "affiliate.amazon.co.jp" },
    { "amazon_shop", &ServiceHosts::amazonShop, "www.amazon.co.jp" },
    { "amazon_domain", &ServiceHosts::amazonDomain, "amazon.co.jp" },
    { "a8_site", &ServiceHosts::a8Site, "www.a8.net" },
    { "a8_link", &ServiceHosts::a8Link, "px.a8.net" },
    { "yahoo_portal", &ServiceHosts::yahooPortal, "www.yahoo.co.jp" },
    { "yahoo_login", &ServiceHosts::yahooLogin, "login.yahoo.co.jp" },
    { "yahoo_mail", &ServiceHosts::yahooMail, "mail.yahoo.co.jp" },
    { "yahoo_auctions_affiliate", &ServiceHosts::yahooAuctionsAffiliate, "auctions.yahoo.co.jp" },
    { "yahoo_auctions_domain", &ServiceHosts::yahooAuctionsDomain, "auctions.yahoo.co.jp" },
    { "moba8_site", &ServiceHosts::moba8Site, "www.moba8.net" },
    { "moba8_link", &ServiceHosts::moba8Link, "px.moba8.net" },
    { "accesstrade_member", &ServiceHosts::accessTradeMember, "member.accesstrade.net" },
    { "accesstrade_top", &ServiceHosts::accessTradeTop, "www.accesstrade.net" },
    { "accesstrade_domain", &ServiceHosts::accessTradeDomain, "accesstrade.net" },
    { "melzo_site", &ServiceHosts::melzoSite, "www.melzo.jp" },
} };

} // namespace

QString ServiceHosts::infotopDomain() const
{
    const qsizetype dot = infotopSite.indexOf(QLatin1Char('.'));
    return dot < 0 ? infotopSite : infotopSite.mid(dot + 1);
}

ServiceHosts defaultServiceHosts()
{
    ServiceHosts hosts;
    for (const HostKey& key : kHostKeys)
        hosts.*key.member = QString::fromLatin1(key.fallback);
    return hosts;
}

ServiceHosts readServiceHosts(const settings::SettingsStore& store)
{
    ServiceHosts hosts;
    for (const HostKey& key : kHostKeys) {
        // Trimmed first, so a value of spaces alone also gives the default.
        const QString stored = store.readNavigatorText(key.key).trimmed();
        hosts.*key.member = stored.isEmpty() ? QString::fromLatin1(key.fallback) : stored;
    }
    return hosts;
}

files::SaveResult writeServiceHosts(settings::SettingsStore& store, const ServiceHosts& hosts)
{
    for (const HostKey& key : kHostKeys) {
        // The first failure ends the loop: rows before it have already been passed to the store,
        // later ones are not.
        const files::SaveResult saved = store.writeNavigatorText(key.key, hosts.*key.member);
        if (!saved.ok())
            return saved;
    }
    return {};
}

} // namespace navigator
