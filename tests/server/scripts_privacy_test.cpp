// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Address privacy on a real Apache with mod_php: a server installed with it logs every visit,
// on either way of the redirect, with the visitor's address cut to its network; one installed
// without logs the whole address; and the scripts cut an address exactly as the program does
// when it tells the user's own visits apart.

#include "analysis/visitors/rules/own_addresses.h"
#include "tests/server/script_host.h"

#include <QString>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace script_test;

namespace {

const std::string kPassword = "privacy pass";

class AddressPrivacy : public testing::Test
{
protected:
    void SetUp() override
    {
        m_env = loadSandboxEnv();
        ASSERT_TRUE(m_env.has_value()) << "the local test host is not running (LINTRAVO_SANDBOX)";
    }

    std::unique_ptr<Site> site(bool shortAddresses)
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        auto made = std::make_unique<Site>(*m_env, uniqueSiteName("privacy-", info->name()));
        made->install(kPassword, true, shortAddresses);
        return made;
    }

    // Visits from a second loopback address, the first while the list is new (the full way), the
    // others once it has settled, when an index may answer them.
    static std::string visitsOf(Site& site)
    {
        site.write("datalist.php", "http://example.com/\tpv1\tmemo\t2010/05/09 07:03:00\t0\t\n");
        site.write("log/pv1/log.php", "");
        HttpClient visitor;
        visitor.setSourceAddress("127.0.0.2");
        EXPECT_EQ(visitor.get(site.url() + "pv1").status, 302);
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(visitor.get(site.url() + "pv1").status, 302);
        EXPECT_EQ(visitor.get(site.url() + "index.php?surl=pv1").status, 302);
        return site.read("log/pv1/log.php");
    }

    std::optional<SandboxEnv> m_env;
};

std::vector<std::string> lastFields(const std::string& log)
{
    std::vector<std::string> fields;
    for (std::size_t start = 0; start < log.size();) {
        const std::size_t end = log.find('\n', start);
        const std::string line = log.substr(start, end - start);
        fields.push_back(line.substr(line.rfind('\t') + 1));
        start = end == std::string::npos ? log.size() : end + 1;
    }
    return fields;
}

} // namespace

TEST_F(AddressPrivacy, OnEveryWayOfTheRedirectTheAddressIsCut)
{
    std::unique_ptr<Site> on = site(true);
    EXPECT_EQ(lastFields(visitsOf(*on)), std::vector<std::string>(5, "127.0.0.0"));
    EXPECT_TRUE(on->phpProblems().empty());

    std::unique_ptr<Site> off = site(false);
    EXPECT_EQ(lastFields(visitsOf(*off)), std::vector<std::string>(5, "127.0.0.2"));
    EXPECT_TRUE(off->phpProblems().empty());
}

TEST_F(AddressPrivacy, ScriptsCutAsTheProgramDoes)
{
    std::unique_ptr<Site> on = site(true);
    const char* const addresses[] = { "203.0.113.77", "127.0.0.1", "2001:db8:1234:5678:9abc::1",
        "2001:0DB8:0001:0000:0000:0000:0000:0001", "::1", "::ffff:192.0.2.1", "fe80::1:2:3:4", "", "unknown",
        "203.0.113" };
    std::string cases;
    for (const char* address : addresses)
        cases += std::string(cases.empty() ? "" : ",") + "'" + address + "'";
    on->write("cut_test.php",
        "<?php\nrequire __DIR__ . '/config.php';\nforeach (array(" + cases
            + ") as $a) {\n    echo lt_stored_address($a), \"\\n\";\n}\n");
    HttpClient client;
    const Response answer = client.get(on->url() + "cut_test.php");
    ASSERT_EQ(answer.status, 200);
    std::string expected;
    for (const char* address : addresses)
        expected += visitors::truncatedAddress(QString::fromLatin1(address)).toStdString() + "\n";
    EXPECT_EQ(answer.body, expected);
}
