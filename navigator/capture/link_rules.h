// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "navigator/capture/capture_hosts.h"

#include <QString>

#include <string_view>

// The capture of the affiliate link and its memo from the page of the main view, one rule per
// service (index 0 to 6): address is the view's current address, source its page source as
// delivered, EUC-JP or UTF-8 as the service sends it.
namespace capture {

struct CaptureResult
{
    enum class Outcome
    {
        NotALinkPage, // a page kind the rule does not know: nothing happens
        LinkError, // the link fails the service's link test: "URL取得エラー"
        Captured,
    };
    Outcome outcome = Outcome::NotALinkPage;
    QString link;
    QString memo;
    bool operator==(const CaptureResult&) const = default;
};

inline constexpr char16_t kLinkError[] = u"URL取得エラー";

CaptureResult GetUrl01(
    std::string_view address, std::string_view source, const CaptureHosts& hosts); // Infotop
CaptureResult GetUrl02(
    std::string_view address, std::string_view source, const CaptureHosts& hosts); // Infocart
CaptureResult GetUrl03(std::string_view source, const CaptureHosts& hosts); // Amazon
CaptureResult GetUrl04(std::string_view source, const CaptureHosts& hosts); // A8.net
CaptureResult GetUrl05(std::string_view source, const CaptureHosts& hosts); // Yahoo! Auctions
CaptureResult GetUrl06(std::string_view source, const CaptureHosts& hosts); // Moba8
CaptureResult GetUrl07(std::string_view source, const CaptureHosts& hosts); // AccessTrade

// The rule of the service at index 0 to 6; NotALinkPage for any other index.
CaptureResult captureLink(
    int index, std::string_view address, std::string_view source, const CaptureHosts& hosts);

} // namespace capture
