// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The navigator's rules without a browser: which element a primitive acts on, the service
// table and the fixed addresses built from the hosts.

#include "navigator/affiliate_service.h"
#include "navigator/element_match.h"
#include "navigator/service_addresses.h"
#include "navigator/service_hosts.h"
#include "tests/shortening/qstring_printer.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace navigator;

namespace {

// Checks the navigator's lookups on plain data, with no engine and no state shared between the
// tests. input() builds the records that stand for a page's elements in document order. The target
// functions return the zero-based position of the element to act on, or nullopt, and
// autoInputTargets returns all matching positions. The remaining tests pin the service table, its
// messages and the exact text of the addresses built from a set of hosts.
ElementInfo input(const char* type, const char* name, const char* value = "", const char* className = "")
{
    // Filled by position, with the value before the name, the reverse of the parameters above. All
    // are strings, so a swap would still compile.
    return { QString::fromUtf8(type), QString::fromUtf8(value), QString::fromUtf8(name),
        QString::fromUtf8(className), QString(), QString(), QString() };
}

} // namespace

TEST(ElementMatch, WaitClickCountsOnlyMatchingElements)
{
    // Positions: 0 is the text field, 1 "go" with "one", 2 the nameless button with "two", 3 "go"
    // with "three", 4 the image.
    const std::vector<ElementInfo> page { input("text", "login"), input("submit", "go", "one"),
        input("submit", "", "two"), input("submit", "go", "three"), input("image", "") };
    // Occurrences count from 1, results from 0. For "go", occurrence 1 is position 1; occurrence 2
    // passes over the nameless button and gives 3.
    EXPECT_EQ(waitClickTarget(page, "submit", "go", "", 1), 1);
    EXPECT_EQ(waitClickTarget(page, "submit", "go", "", 2), 3);
    // Position 1 has the right name but another value, so it is not counted, and the first match
    // is 3.
    EXPECT_EQ(waitClickTarget(page, "submit", "go", "three", 1), 3);
    // An empty name matches only the nameless one; the value still counts when given.
    EXPECT_EQ(waitClickTarget(page, "submit", "", "", 1), 2);
    // "one" belongs to a named button, so no element meets both conditions.
    EXPECT_EQ(waitClickTarget(page, "submit", "", "one", 1), std::nullopt);
    // Only two buttons are called "go". Occurrences past the last match, and 0 on the next line,
    // give no target rather than the nearest one.
    EXPECT_EQ(waitClickTarget(page, "submit", "go", "", 3), std::nullopt);
    EXPECT_EQ(waitClickTarget(page, "submit", "go", "", 0), std::nullopt);
    // Comparisons are exact and case-sensitive.
    EXPECT_EQ(waitClickTarget(page, "SUBMIT", "go", "", 1), std::nullopt);
}

TEST(ElementMatch, OtherClicksAndFillsTakeTheirMatches)
{
    std::vector<ElementInfo> page { input("button", "", "help", "help"), input("button", "", "login"),
        input("text", "twin"), input("text", "twin"), input("password", "twin") };
    // Only this button gets an id; those of the others stay empty.
    page[1].id = QStringLiteral(".save");
    // An empty class is a condition too: position 0 has the class "help" and is passed over.
    EXPECT_EQ(waitClick2Target(page, "button", ""), 1);
    EXPECT_EQ(waitClick2Target(page, "button", "help"), 0);
    EXPECT_EQ(waitClick3Target(page, ".save"), 1);
    // The empty id is compared like any other and matches the first element without one, position
    // 0.
    EXPECT_EQ(waitClick3Target(page, ""), 0);
    // The password field is also called "twin", but its type keeps position 4 out.
    EXPECT_EQ(autoInputTargets(page, "text", "twin"), (std::vector<int> { 2, 3 }));
    EXPECT_TRUE(autoInputTargets(page, "text", "none").empty());

    std::vector<ElementInfo> links(3);
    links[0].href = QStringLiteral("javascript:void(0);");
    links[0].innerText = QStringLiteral("ヘルプ");
    links[1].href = QStringLiteral("javascript:void(0)");
    links[1].innerText = QStringLiteral("ログイン");
    links[2].href = QStringLiteral("javascript:void(0);");
    links[2].innerText = QStringLiteral("ログイン");
    // Link 0 has the address but the wrong text; link 1 has the text, but its address lacks the
    // closing semicolon. Only link 2 has both.
    EXPECT_EQ(infoCartLoginTarget(links), 2);
}

TEST(AffiliateServices, TableAndMessages)
{
    // ASSERT rather than EXPECT: the lines below index the table directly, and must not run on a
    // shorter one.
    ASSERT_EQ(kAffiliateServices.size(), 8u);
    // Each entry's index equals its position, so a service number can be used directly as a
    // subscript.
    for (int i = 0; i < kAffiliateServiceCount; ++i)
        EXPECT_EQ(kAffiliateServices[static_cast<std::size_t>(i)].index, i);
    EXPECT_FALSE(kAffiliateServices[4].shown);
    EXPECT_FALSE(kAffiliateServices[5].shown);
    // Compared as C strings; a plain EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(kAffiliateServices[6].keys().idBox, "eATid");
    // The text is pinned to the character, with a full-width colon after the service name and an
    // ASCII full stop at the end.
    EXPECT_EQ(idMessage(kAffiliateServices[3]), QStringLiteral("A8：ログインIDを入力してください."));
    EXPECT_EQ(passwordMessage(kAffiliateServices[5]),
        QStringLiteral("モバ８：ログインパスワードを入力してください."));
}

TEST(ServiceAddresses, FixedPathsAndQueries)
{
    ServiceHosts hosts = defaultServiceHosts();
    EXPECT_EQ(hosts.infotopDomain(), QStringLiteral("infotop.jp"));
    // Test hosts replace the defaults, so a host written into the builder itself would show. The
    // associates host must turn up percent-encoded inside openid.return_to.
    hosts.amazonShop = QStringLiteral("www.amazon.test");
    hosts.amazonAssociates = QStringLiteral("affiliate.amazon.test");
    // Compared as one string, so the order of the parameters and the repeated "ie" count as well.
    // Rebuilding the query in another order would fail here.
    EXPECT_EQ(amazonSignInAddress(hosts),
        QStringLiteral("https://www.amazon.test/ap/signin?ie=UTF8&ie=UTF8&openid.pape.max_auth_age=0"
                       "&openid.return_to=https%3A%2F%2Faffiliate.amazon.test%2F"
                       "&openid.identity=http%3A%2F%2Fspecs.openid.net%2Fauth%2F2.0%2Fidentifier_select"
                       "&openid.assoc_handle=amzn_associates_jp&openid.mode=checkid_setup"
                       "&marketPlaceId=A1VC38T7YXB528"
                       "&openid.claimed_id=http%3A%2F%2Fspecs.openid.net%2Fauth%2F2.0%2Fidentifier_select"
                       "&openid.ns=http%3A%2F%2Fspecs.openid.net%2Fauth%2F2.0"
                       "&fromAuthPrompt=1&switch_account=signin&ignoreAuthState=1&disableLoginPrepopulate=1"
                       "&ref_=ap_sw_aa"));
    hosts.yahooLogin = QStringLiteral("login.yahoo.test");
    hosts.yahooMail = QStringLiteral("mail.yahoo.test");
    hosts.yahooPortal = QStringLiteral("www.yahoo.test");
    EXPECT_EQ(yahooLogoutAddress(hosts),
        QStringLiteral("http://login.yahoo.test/config/login?logout=1&.done=http://mail.yahoo.test&.src=ym"));
    // In .done only the colon is encoded and the slashes stay, whereas the logout address above
    // carries its .done without any encoding.
    EXPECT_EQ(yahooLoginAddress(hosts),
        QStringLiteral("https://login.yahoo.test/config/login?.src=www&.pd=&.done=http%3A//www.yahoo.test/"));
}
