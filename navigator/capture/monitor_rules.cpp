// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/capture/monitor_rules.h"

#include "navigator/capture/code_block_search.h"
#include "navigator/capture/page_markers.h"

namespace capture {

namespace {

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

bool kansi01(std::string_view address, const CaptureHosts& hosts)
{
    // These are the same three page kinds that GetUrl01 tells apart. A kind added to only one of
    // the two would show a button that does nothing, or hide one that would work.
    return contains(address, markers::infotopLinkPage) || contains(address, markers::infotopPrivilegeForm)
        || contains(address, infotopTwoTierAddress(hosts));
}

bool kansi02(std::string_view address)
{
    return contains(address, markers::infocartItemPage) || contains(address, markers::infocartTopPage);
}

bool kansi03(std::string_view source, const CaptureHosts& hosts)
{
    // Stricter than the capture: the button needs a block with a product link, while GetUrl03 also
    // takes the last block without one.
    return amazonCodeBlock(source, hosts.amazonShop).found;
}

bool kansi04(std::string_view source)
{
    // The marker is plain ASCII, and EUC-JP writes its Japanese characters with bytes above 0x7F,
    // so the raw source can be searched without conversion.
    return contains(source, markers::a8LinkCode);
}

bool kansi05(std::string_view source)
{
    return contains(source, markers::yahooLinkCode);
}

bool kansi06(std::string_view source)
{
    return contains(source, markers::moba8LinkCode);
}

bool kansi07(std::string_view source)
{
    return contains(source, markers::accessTradeLinkCode);
}

bool kansi08(std::string_view source)
{
    return contains(source, markers::melzoEbook);
}

bool showsCaptureButton(
    int index, std::string_view address, std::string_view source, const CaptureHosts& hosts)
{
    switch (index) {
    case 0:
        return kansi01(address, hosts);
    case 1:
        return kansi02(address);
    case 2:
        return kansi03(source, hosts);
    case 3:
        return kansi04(source);
    case 4:
        return kansi05(source);
    case 5:
        return kansi06(source);
    case 6:
        return kansi07(source);
    // The one service with a monitor rule but no case in captureLink.
    case 7:
        return kansi08(source);
    default:
        return false;
    }
}

bool needsSource(int index)
{
    // Must match the cases above that pass source on. An index missing here would never have its
    // source read by the monitor, so its rule would see an empty page.
    return index >= 2 && index <= 7;
}

} // namespace capture
