// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "core/files/file_result.h"

#include <QString>

namespace settings {
class SettingsStore;
}

namespace navigator {

// The host names of the services' web sites, settings of the navigator (section "navigator").
// Paths, queries and markers are fixed in the login and capture code; only hosts vary.
struct ServiceHosts
{
    QString infotopSite;
    QString infocartSite;
    QString amazonAssociates;
    QString amazonShop;
    QString amazonDomain;
    QString a8Site;
    QString a8Link;
    QString yahooPortal;
    QString yahooLogin;
    QString yahooMail;
    QString yahooAuctionsAffiliate;
    QString yahooAuctionsDomain;
    QString moba8Site;
    QString moba8Link;
    QString accessTradeMember;
    QString accessTradeTop;
    QString accessTradeDomain;
    QString melzoSite;

    // The Infotop site host without its first label ("www.infotop.jp" -> "infotop.jp").
    QString infotopDomain() const;

    bool operator==(const ServiceHosts&) const = default;
};

// The services' present hosts.
ServiceHosts defaultServiceHosts();

// Each host from the store, its default where the store has none or an empty one.
ServiceHosts readServiceHosts(const settings::SettingsStore& store);
files::SaveResult writeServiceHosts(settings::SettingsStore& store, const ServiceHosts& hosts);

} // namespace navigator
