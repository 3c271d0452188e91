// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The link capture rules on any page address and source: each service's watch and capture rule
// and the e-book list take any bytes, and a captured link is never empty.

#include "navigator/capture/ebook_list.h"
#include "navigator/capture/link_rules.h"
#include "navigator/capture/monitor_rules.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const capture::CaptureHosts hosts { "www.infotop.jp", "infotop.jp", "www.infocart.jp",
        "www.amazon.co.jp", "amazon.co.jp", "px.a8.net", "auctions.yahoo.co.jp", "m.moba8.net",
        "accesstrade.net" };
    fuzz::Input input(data, size);
    const int index = static_cast<int>(input.number() % 9);
    const std::string address = input.take(input.number());
    const std::string source = input.rest();
    capture::showsCaptureButton(index, address, source, hosts);
    const capture::CaptureResult result = capture::captureLink(index, address, source, hosts);
    if (result.outcome == capture::CaptureResult::Outcome::Captured)
        fuzz::check(!result.link.isEmpty());
    if (index == 7)
        capture::ebookList(source);
    return 0;
}
