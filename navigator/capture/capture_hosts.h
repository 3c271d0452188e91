// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <string>

namespace capture {

// The hosts of the services' settings that the capture rules name, as plain host names
// ("www.infotop.jp"). The markers and paths of the rules are fixed; only these vary.
struct CaptureHosts
{
    std::string infotopSite;
    std::string infotopDomain; // the site host without its first label
    std::string infocartSite;
    std::string amazonShop;
    std::string amazonDomain;
    std::string a8Link;
    std::string yahooAuctionsDomain;
    std::string moba8Link;
    std::string accessTradeDomain;
};

} // namespace capture
