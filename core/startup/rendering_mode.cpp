// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/startup/rendering_mode.h"

#include "platform/ie_version.h"
#include "platform/text/text_helpers.h"

#include <charconv>
#include <string>

namespace startup {

namespace {
// Turns a browser version text into a pair of mode numbers. setBrowserRenderingMode passes the
// text from GetIEVersion to renderingModeFor, which picks the pair by the number
// browserMajorVersion reads. Unreadable text becomes 7 and so gets the lowest pair, not the one
// for unlisted numbers.
constexpr int notANumber = 7;
}

int browserMajorVersion(std::string_view versionText)
{
    const std::size_t dot = versionText.find('.');
    if (dot == std::string_view::npos)
        return notANumber;
    const std::string major = text::PlainTrim(versionText.substr(0, dot));
    std::string_view digits = major;
    bool negative = false;
    // std::from_chars accepts no plus, so the sign is taken off by hand; the digit check below
    // then refuses a second one, as in "+-9.0".
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return notANumber;
    int value = 0;
    const char* last = digits.data() + digits.size();
    const auto [end, error] = std::from_chars(digits.data(), last, value);
    // Out of range counts as not a number, like any other unreadable text.
    if (error != std::errc() || end != last)
        return notANumber;
    return negative ? -value : value;
}

RenderingMode renderingModeFor(std::string_view versionText)
{
    const int major = browserMajorVersion(versionText);
    if (major >= 0 && major <= 8)
        return { 8000, 80000 };
    if (major == 9)
        return { 9000, 90000 };
    if (major == 10)
        return { 10000, 100000 };
    // Negative numbers end here too: "-1.0" gives 11000, like "11.0".
    return { 11000, 110000 };
}

RenderingMode setBrowserRenderingMode()
{
    return renderingModeFor(text::GetIEVersion());
}

} // namespace startup
