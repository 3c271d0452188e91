// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "navigator/capture/capture_hosts.h"

#include <string>
#include <string_view>

// The markers by which the monitor and the capture know a service's link page, exactly as they
// occur in the services' addresses and page sources.
namespace capture {
namespace markers {

inline constexpr std::string_view infotopLinkPage = "link?id_i=";
inline constexpr std::string_view infotopPrivilegeForm = "afi/privilege/linkform?link_tab_id_i=";
inline constexpr std::string_view infocartItemPage = "affiliater_admin/get_item_link.php";
inline constexpr std::string_view infocartTopPage = "affiliater_admin/get_top_link.php";
inline constexpr std::string_view a8LinkCode = "<textarea name=\"code\"";
inline constexpr std::string_view yahooLinkCode = "<TEXTAREA NAME=\"smp\"";
inline constexpr std::string_view moba8LinkCode = "<textarea id=\"code";
inline constexpr std::string_view accessTradeLinkCode = "<textarea class=\"linkcode\"";
inline constexpr std::string_view melzoEbook = "class=\"kanri\"><img src=\"";

} // namespace markers

// "{Infotop domain}/afi/afi/link", by which the two-tier link page is known.
inline std::string infotopTwoTierAddress(const CaptureHosts& hosts)
{
    return hosts.infotopDomain + "/afi/afi/link";
}

} // namespace capture
