// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "navigator/capture/capture_hosts.h"

#include <string_view>

// Whether the capture button bGetUrl shows for the page of the main view, one rule per service
// (index 0 to 7): address is the view's current address, source its page source as delivered.
namespace capture {

bool kansi01(std::string_view address, const CaptureHosts& hosts); // Infotop
bool kansi02(std::string_view address); // Infocart
bool kansi03(std::string_view source, const CaptureHosts& hosts); // Amazon
bool kansi04(std::string_view source); // A8.net
bool kansi05(std::string_view source); // Yahoo! Auctions
bool kansi06(std::string_view source); // Moba8
bool kansi07(std::string_view source); // AccessTrade
bool kansi08(std::string_view source); // Melzo

// The rule of the service at index (0 to 7); false for any other index.
bool showsCaptureButton(
    int index, std::string_view address, std::string_view source, const CaptureHosts& hosts);
// Only the rules of Infotop and Infocart go by the address alone.
bool needsSource(int index);

} // namespace capture
