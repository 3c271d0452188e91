// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/rules/url_form.h"
#include "tests/shortening/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Runs browserFormUrl over a table of typed URLs and compares each result with the form a browser
// would request. The host turns into punycode, while other characters beyond ASCII become
// percent-escaped UTF-8 bytes. The case's situation is what GoogleTest prints in place of raw
// bytes.
struct UrlCase
{
    friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    const char16_t* typed;
    const char16_t* sent;
};

class BrowserFormUrl : public testing::TestWithParam<UrlCase>
{
};

TEST_P(BrowserFormUrl, IsWhatABrowserWouldRequest)
{
    EXPECT_EQ(shortening::browserFormUrl(QString::fromUtf16(GetParam().typed)),
        QString::fromUtf16(GetParam().sent));
}

// For example, 語 is E8 AA 9E in UTF-8 and so becomes %E8%AA%9E. ASCII is left alone, even a space
// or a lower-case escape such as %e6, so nothing is escaped twice.
const UrlCase kCases[] = {
    { "ascii stays exactly as typed", u"http://example.jp/a b?q=%e6&x=%7E#top",
        u"http://example.jp/a b?q=%e6&x=%7E#top" },
    { "japanese query", u"http://example.jp/?q=日本語", u"http://example.jp/?q=%E6%97%A5%E6%9C%AC%E8%AA%9E" },
    { "japanese path and fragment", u"https://example.jp/本/#章",
        u"https://example.jp/%E6%9C%AC/#%E7%AB%A0" },
    { "character beyond the basic plane", u"http://example.jp/😀", u"http://example.jp/%F0%9F%98%80" },
    { "international host becomes punycode", u"http://日本語.jp/パス",
        u"http://xn--wgv71a119e.jp/%E3%83%91%E3%82%B9" },
    { "host with port and user", u"http://u:p@例え.jp:8080/?a=値",
        u"http://u:p@xn--r8jz45g.jp:8080/?a=%E5%80%A4" },
    { "host alone", u"http://例え.jp", u"http://xn--r8jz45g.jp" },
    { "no scheme: everything encoded", u"example.jp/?q=語", u"example.jp/?q=%E8%AA%9E" },
};

INSTANTIATE_TEST_SUITE_P(Cases, BrowserFormUrl, testing::ValuesIn(kCases));

} // namespace
