// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The rules of short URLs on the local Apache (run once with opcache off and once with it on):
// time window with fallback, targets by device, weighted rotation, redirect status and the
// visitor's query passed on; each alone and together, on the way that reads the list and on the
// way of the index, and a rules file that is missing or damaged leaving the plain redirect.

#include "tests/server/redirect_answer.h"
#include "tests/server/scripts_fixture.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <thread>

using namespace script_test;

namespace {

// The list is read, not looked up in its index, until it has stayed unchanged this long.
constexpr auto kSettle = std::chrono::milliseconds(2300);
// A zone without summer time whose offset is no whole hour: a minute taken in another zone
// shows.
const std::string kZone = "Asia/Kathmandu";
// 5 hours 45 minutes, which is 20700 seconds east of UTC. It has to agree with kZone, because the
// tests compute their minutes with this number while PHP is given the zone by name.
constexpr int kZoneOffset = 5 * 3600 + 45 * 60;
// The first line of a rules file. PHP stops compiling at __halt_compiler(), so the rule lines
// below are never parsed as code. A file that starts with another line has none of its rules
// applied.
const std::string kHead = "<?php __halt_compiler(); // datalist rules 1\n";

const std::string kIphone = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 "
                            "(KHTML, like Gecko) Version/17.4 Mobile/15E148 Safari/604.1";
const std::string kAndroid
    = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/123.0.0.0 Mobile Safari/537.36";
const std::string kDesktop
    = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/123.0.0.0 Safari/537.36";

// One line of datalist_rules.php before it is written out. The defaults make a rule of nothing:
// the visitor gets the list's target with status 302, yet the visit is still logged, with "-" as
// the answer.
struct Rule
{
    std::string type = "302";
    std::string pass = "0";
    std::string from;
    std::string until;
    std::string fallback;
    std::string ios;
    std::string android;
    std::string other;
    std::vector<std::pair<int, std::string>> targets;

    // Writes nine tab-separated fields, empty ones included, since their position alone tells them
    // apart. A rule with only type 301 for "b" becomes b, 301, 0 and six empty fields.
    std::string line(const std::string& shortString) const
    {
        std::string text = shortString + "\t" + type + "\t" + pass + "\t" + from + "\t" + until + "\t"
            + fallback + "\t" + ios + "\t" + android + "\t" + other;
        // Each rotation target adds two more fields, the weight before its URL. Without targets
        // the line ends after the ninth field.
        for (const auto& [weight, url] : targets)
            text += "\t" + std::to_string(weight) + "\t" + url;
        return text + "\n";
    }
};

// A rule with these fields set, the others as a rule of nothing has them.
Rule rule(std::initializer_list<std::pair<std::string Rule::*, std::string>> values)
{
    Rule made;
    // The keys are pointers to string members, so a test names just the fields it needs. The
    // targets are no string and are set through rotation() instead.
    for (const auto& [field, value] : values)
        made.*field = value;
    return made;
}

Rule rotation(std::vector<std::pair<int, std::string>> targets)
{
    Rule made;
    made.targets = std::move(targets);
    return made;
}

// The minute "YYYYMMDDHHMM" in the test zone, $minutes from now.
std::string zoneMinute(std::time_t now, int minutes)
{
    // Shifting the time by the offset and then reading it as UTC gives the wall clock of the zone,
    // without touching the time zone of the test process. At 18:20 UTC the result is 00:05 of the
    // next day, so the date rolls over too. This works with a fixed offset because the zone has no
    // summer time.
    const std::time_t at = now + kZoneOffset + minutes * 60;
    std::tm tm = {};
    gmtime_r(&at, &tm);
    // Twelve digits and the closing null need 13 bytes.
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d%H%M", &tm);
    return text;
}

// Now, away from the end of a minute, so that a visit in the next seconds falls in it.
std::time_t settledNow()
{
    std::time_t now = std::time(nullptr);
    // From second 50 on it waits for second 1 of the next minute: at second 50 it sleeps 11
    // seconds, at second 59 it sleeps 2. Otherwise about ten seconds or more are left, which must
    // cover both rounds of visits and the kSettle wait between them.
    if (now % 60 >= 50) {
        std::this_thread::sleep_for(std::chrono::seconds(61 - now % 60));
        now = std::time(nullptr);
    }
    return now;
}

// Shared ground of the tests below: each writes the list and the rules straight into the site,
// visits a short URL as a given browser, and compares the redirect and the line the rules log
// gained.
class RedirectRules : public Scripts
{
protected:
    void SetUp() override
    {
        Scripts::SetUp();
        // The settings are added to the .htaccess that is already there, so its own directives
        // stay. With a revalidate frequency of 0 opcache checks a script's timestamp on every
        // request, so a file rewritten within a test is not answered from an older cached copy.
        // The zone makes PHP's local time agree with zoneMinute().
        site().write(".htaccess",
            site().read(".htaccess") + "php_value opcache.revalidate_freq 0\nphp_value date.timezone \""
                + kZone + "\"\n");
    }

    Answer visit(const std::string& path, const std::string& agent = kDesktop)
    {
        // A new client for each visit, so no state of an earlier visit or of a login goes along.
        HttpClient visitor;
        visitor.setUserAgent(agent);
        const Response r = visitor.get(U() + path);
        // A missing Location becomes an empty string, so a 404 can be compared as { 404, "" }.
        return { r.status, r.header("Location").value_or("") };
    }

    // What the rules log of $short holds: the answers, in order.
    std::vector<std::string> ruleLog(const std::string& shortString)
    {
        std::vector<std::string> answers;
        const std::string path = "log/" + shortString + "/rules.php";
        // A log that does not exist counts as one without lines, so callers can compare sizes
        // before the first visit.
        if (site().exists(path))
            for (const std::string& line : splitLines(site().read(path)))
                answers.push_back(splitFields(line).back());
        return answers;
    }
};

// One visit and what it must lead to. Cases may share a short string, but then they must carry the
// same rule, since the rules file holds one line for each string.
struct Case
{
    std::string situation;
    std::string shortString;
    Rule rule;
    std::string path; // after the site's folder; the short string when empty
    std::string agent;
    Answer answer;
    // Empty and "-" differ: "-" is a line saying that the list's own target was used, empty means
    // that no line may be added.
    std::string logged; // the rules log's answer, empty for no line
};

// Every rule alone and together, first while the list is read, then from its index.
TEST_F(RedirectRules, EachRuleAloneAndTogether)
{
    // The clock is read once and the three minutes derive from it. Separate readings could fall on
    // either side of a minute's end and no longer be neighbours.
    const std::time_t now = settledNow();
    const std::string thisMinute = zoneMinute(now, 0);
    const std::string nextMinute = zoneMinute(now, 1);
    const std::string lastMinute = zoneMinute(now, -1);
    // There is no target for other devices, so a desktop visit falls through to the list's target.
    Rule devices;
    devices.ios = "https://apps.example/app";
    devices.android = "https://play.example/app";
    // The end of a window is exclusive: with until set to the running minute the rule is already
    // over and the fallback answers. The start is inclusive, as the case "fromnow" shows.
    Rule sale;
    sale.until = thisMinute;
    sale.fallback = "http://shop.example/after";
    // Combines a window around now, device targets, a rotation, status 307 and the passed query. A
    // device target wins over the rotation, so Android gets its own URL and the desktop, which has
    // none, gets a drawn one.
    Rule all = devices;
    all.type = "307";
    all.pass = "1";
    all.from = lastMinute;
    all.until = nextMinute;
    // Both targets are the same URL, which makes the Location predictable while the draw stays
    // random. A single target would not do, as a rotation of one is refused as damaged.
    all.targets = { { 1, "http://a.example/one?k=v" }, { 0 + 1, "http://a.example/one?k=v" } };
    // In the query cases a name the target already has keeps the target's value: "tag=yours" is
    // dropped and "tag=mine" stays. The remaining parameters go before the fragment, still
    // encoded, since a decoded %26 would split the value of b. Through index.php the surl
    // parameter is left out and only z=1 passes. A target without a query gets a question mark
    // first, as in "app?src=mail", and one with a query gets an ampersand.
    const std::vector<Case> cases = {
        { "no rule", "plain", {}, "", kDesktop, { 302, "http://t.example/plain" }, "" },
        { "a rule of nothing", "empty", {}, "", kDesktop, { 302, "http://t.example/empty" }, "-" },
        { "301", "moved", rule({ { &Rule::type, "301" } }), "", kDesktop, { 301, "http://t.example/moved" },
            "-" },
        { "307", "temp", rule({ { &Rule::type, "307" } }), "", kDesktop, { 307, "http://t.example/temp" },
            "-" },
        { "valid from this minute", "fromnow",
            rule({ { &Rule::from, thisMinute }, { &Rule::fallback, "http://f.example/" } }), "", kDesktop,
            { 302, "http://t.example/fromnow" }, "-" },
        { "valid from the next minute", "fromnext",
            rule({ { &Rule::from, nextMinute }, { &Rule::fallback, "http://f.example/" } }), "", kDesktop,
            { 302, "http://f.example/" }, "fallback" },
        { "valid until this minute: over", "sale", sale, "", kDesktop, { 302, "http://shop.example/after" },
            "fallback" },
        { "valid until the next minute", "untilnext",
            rule({ { &Rule::until, nextMinute }, { &Rule::fallback, "http://f.example/" } }), "", kDesktop,
            { 302, "http://t.example/untilnext" }, "-" },
        { "over without a fallback", "gone", rule({ { &Rule::until, thisMinute } }), "", kDesktop,
            { 404, "" }, "" },
        { "iPhone", "dev", devices, "", kIphone, { 302, "https://apps.example/app" }, "ios" },
        { "Android", "dev", devices, "", kAndroid, { 302, "https://play.example/app" }, "android" },
        { "other device: the list's target", "dev", devices, "", kDesktop, { 302, "http://t.example/dev" },
            "-" },
        { "query passed on, encoded, merged, the target's names kept", "pass",
            rule({ { &Rule::pass, "1" }, { &Rule::other, "http://p.example/x?tag=mine#top" } }),
            "pass?tag=yours&q=%E6%97%A5+a&b=%26", kDesktop,
            { 302, "http://p.example/x?tag=mine&q=%E6%97%A5+a&b=%26#top" }, "other" },
        { "query passed on through index.php without its string", "pass",
            rule({ { &Rule::pass, "1" }, { &Rule::other, "http://p.example/x?tag=mine#top" } }),
            "index.php?surl=pass&z=1", kDesktop, { 302, "http://p.example/x?tag=mine&z=1#top" }, "other" },
        { "query not passed on", "nopass", {}, "nopass?x=1", kDesktop, { 302, "http://t.example/nopass" },
            "-" },
        { "all together, Android", "all", all, "all?src=mail", kAndroid,
            { 307, "https://play.example/app?src=mail" }, "android" },
        { "all together, rotation for other devices", "all", all, "all?src=mail&k=no", kDesktop,
            { 307, "http://a.example/one?k=v&src=mail" }, "v1" },
    };
    std::string list;
    // Keyed by short string, so strings used by several cases get one line, and the lines come out
    // sorted.
    std::map<std::string, std::string> rules;
    for (const Case& c : cases) {
        // The tab and the line end make this match a whole field. Without the tab, "pass" would be
        // found in the entry of "nopass" and be left out of the list.
        if (list.find("\t" + c.shortString + "\n") == std::string::npos)
            list += "http://t.example/" + c.shortString + "\t" + c.shortString + "\n";
        // "plain" alone gets no line in the rules file. It shows that a string without a rule logs
        // nothing, while "empty", with a rule of nothing, logs "-".
        if (c.shortString != "plain")
            rules[c.shortString] = c.rule.line(c.shortString);
    }
    std::string text = kHead;
    for (const auto& [key, line] : rules)
        text += line;
    site().write("datalist.php", list);
    site().write("datalist_rules.php", text);

    for (const char* way : { "the list read", "the index" }) {
        if (std::string(way) == "the index") {
            // The list must stay unchanged for this long before an index is used, so nothing may
            // write datalist.php between here and the end of the round.
            std::this_thread::sleep_for(kSettle);
            ASSERT_EQ(visit("plain").status, 302); // builds the index
            // Without the index file the second round would only repeat the first way, so the test
            // stops here.
            ASSERT_TRUE(site().exists("datalist_index.php"));
        }
        for (const Case& c : cases) {
            // Only the growth of the log counts, because cases such as the three of "dev" share
            // one log and the second round appends to that of the first.
            const auto before = ruleLog(c.shortString);
            EXPECT_EQ(visit(c.path.empty() ? c.shortString : c.path, c.agent), c.answer)
                << way << ": " << c.situation;
            const auto after = ruleLog(c.shortString);
            if (c.logged.empty()) {
                EXPECT_EQ(after.size(), before.size()) << way << ": " << c.situation;
            } else {
                // Stops the test if no line was added, as after.back() below must not be called on
                // an empty vector.
                ASSERT_EQ(after.size(), before.size() + 1) << way << ": " << c.situation;
                // The two rotation targets are one URL: either variant may answer.
                if (c.logged == "v1")
                    EXPECT_TRUE(after.back() == "v1" || after.back() == "v2") << way << ": " << c.situation;
                else
                    EXPECT_EQ(after.back(), c.logged) << way << ": " << c.situation;
            }
        }
    }
    // The access log keeps its five fields for every visit a rule answered.
    for (const std::string& line : splitLines(site().read("log/all/log.php")))
        EXPECT_EQ(splitFields(line).size(), 5u) << line;
}

// Device classes of real browsers' user agents.
TEST_F(RedirectRules, DevicesByUserAgent)
{
    // Several agents carry misleading words. The Windows Phone one names Android but counts as
    // other. The Macintosh one says "Mac OS X" just as the iPhone ones do, so that phrase cannot
    // decide. One Android agent lacks "Linux" and another lacks "Mobile", and both are still
    // android. An empty agent is other.
    const std::vector<std::pair<std::string, std::string>> agents = {
        { kIphone, "ios" },
        { "Mozilla/5.0 (iPad; CPU OS 16_6 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
          "CriOS/122.0.6261.89 "
          "Mobile/15E148 Safari/604.1",
            "ios" },
        { "Mozilla/5.0 (iPod touch; CPU iPhone OS 12_5_7 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
          "Gecko) "
          "Version/12.1.2 Mobile/15E148 Safari/604.1",
            "ios" },
        { "Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
          "Mobile/15E148 "
          "Instagram 321.0.0.0 (iPhone15,2; iOS 17_4; ja_JP; ja; scale=3.00; 1179x2556)",
            "ios" },
        { kAndroid, "android" },
        { "Mozilla/5.0 (Linux; Android 13; SM-S911B) AppleWebKit/537.36 (KHTML, like Gecko) "
          "SamsungBrowser/24.0 "
          "Chrome/117.0.0.0 Mobile Safari/537.36",
            "android" },
        { "Mozilla/5.0 (Android 14; Mobile; rv:124.0) Gecko/124.0 Firefox/124.0", "android" },
        { "Mozilla/5.0 (Linux; Android 12; KFTRWI) AppleWebKit/537.36 (KHTML, like Gecko) Silk/123.3.1 "
          "like Chrome/123.0.6312.118 Safari/537.36",
            "android" },
        { "Mozilla/5.0 (Windows Phone 10.0; Android 6.0.1; Microsoft; Lumia 950) AppleWebKit/537.36 (KHTML, "
          "like Gecko) "
          "Chrome/52.0.2743.116 Mobile Safari/537.36 Edge/15.15063",
            "other" },
        { kDesktop, "other" },
        { "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_4) AppleWebKit/605.1.15 (KHTML, like Gecko) "
          "Version/17.4 "
          "Safari/605.1.15",
            "other" },
        { "Mozilla/5.0 (X11; Linux x86_64; rv:124.0) Gecko/20100101 Firefox/124.0", "other" },
        { "Googlebot/2.1 (+http://www.google.com/bot.html)", "other" },
        { "", "other" },
    };
    site().write("datalist.php", "http://t.example/d\td\n");
    // All three targets are set and end in the class name, so the Location tells which class was
    // chosen. Their host differs from the list's, so a rule that was not applied would show as
    // well.
    site().write("datalist_rules.php",
        kHead
            + rule({ { &Rule::ios, "http://x/ios" }, { &Rule::android, "http://x/android" },
                       { &Rule::other, "http://x/other" } })
                  .line("d"));
    for (const auto& [agent, device] : agents)
        EXPECT_EQ(visit("d", agent), (Answer { 302, "http://x/" + device })) << agent;
}

// The draw of a rotation over 10,000 visits in one run of the choosing function: each target
// within five standard deviations of its share; then real visits land on the targets.
TEST_F(RedirectRules, RotationFollowsTheWeights)
{
    // These must match the weights written into the PHP text below. Their sum of 10 is the divisor
    // used for the shares.
    const std::vector<int> weights = { 1, 3, 6 };
    constexpr int kDraws = 10000;
    // The function returns the position of the chosen target, counted from 0, which serves as the
    // key into the counters. The output is three numbers separated by blanks.
    const std::string counts = runPhp("require __DIR__ . '/rules.php';\n"
                                      "$t = array(array(1, 'a'), array(3, 'b'), array(6, 'c'));\n"
                                      "$n = array(0, 0, 0);\n"
                                      "for ($i = 0; $i < "
        + std::to_string(kDraws)
        + "; $i++) { $n[lt_rules_pick($t)]++; }\n"
          "echo implode(' ', $n);");
    std::istringstream in(counts);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // If PHP printed nothing the count stays at -1, which is far outside the bounds of every
        // target, so a failed run cannot pass.
        int count = -1;
        in >> count;
        const double p = weights[i] / 10.0;
        const double mean = kDraws * p;
        // The standard deviation of a binomial count. For weight 1 the mean is 1000 and sigma is
        // 30, so 850 to 1150 passes. An even draw would give about 3333 and fail for each of the
        // three targets.
        const double sigma = std::sqrt(kDraws * p * (1 - p));
        EXPECT_LE(std::abs(count - mean), 5 * sigma) << "target " << i << ": " << count << " of " << kDraws;
    }

    site().write("datalist.php", "http://t.example/r\tr\n");
    // The URLs end in 1 and 2, the numbers the rules log uses for the variants, so the Location
    // and the log can be compared directly.
    site().write("datalist_rules.php",
        kHead + rotation({ { 1, "http://v.example/1" }, { 3, "http://v.example/2" } }).line("r"));
    std::map<std::string, int> seen;
    // Twenty visits are too few to judge shares, so here only the landing place and its log line
    // are checked.
    for (int n = 0; n < 20; ++n) {
        const Answer a = visit("r");
        ASSERT_EQ(a.status, 302);
        ++seen[a.location];
        // The log counts variants from 1: a visit sent to ".../2" must have logged "v2". The
        // status check above ends the test before an empty Location could reach substr().
        EXPECT_EQ(ruleLog("r").back(), "v" + a.location.substr(a.location.size() - 1)) << a.location;
    }
    for (const auto& [location, count] : seen)
        EXPECT_TRUE(location == "http://v.example/1" || location == "http://v.example/2") << location;
}

// The rules log of a short URL through logget.php, and emptied with its access log.
TEST_F(RedirectRules, TheRulesLogIsReadAndResetWithTheAccessLog)
{
    site().write("datalist.php", "http://t.example/g\tg\n");
    // Only iOS has a target, so the two visits leave different answers, "ios" and then "-", and
    // the order of the log can be checked.
    site().write("datalist_rules.php", kHead + rule({ { &Rule::ios, "http://x/ios" } }).line("g"));
    ASSERT_EQ(visit("g", kIphone).status, 302);
    ASSERT_EQ(visit("g", kDesktop).status, 302);
    auto client = loggedIn();
    // The mode parameter selects the rules log. Without it, as in the last check of this test,
    // logget.php returns the access log.
    const Response log = client->get(U() + "logget.php?mode=rules&string=g");
    EXPECT_EQ(log.status, 200);
    const auto lines = splitLines(log.body);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(splitFields(lines[0]).front(), kTimestamp)) << lines[0];
    EXPECT_EQ(splitFields(lines[0]).back(), "ios");
    EXPECT_EQ(splitFields(lines[1]).back(), "-");
    EXPECT_EQ(client->get(U() + "logget.php?mode=rules&string=none").status, 404);
    EXPECT_EQ(getWithToken(*client, "logdel.php?string=g").body, ">OK<");
    // After the reset the rules log answers like that of a string that never had one.
    EXPECT_EQ(client->get(U() + "logget.php?mode=rules&string=g").status, 404);
    EXPECT_EQ(splitLines(client->get(U() + "logget.php?string=g").body).size(), 0u);
}

// A rules file that is missing, not one, or with a damaged line: the list's plain redirect.
TEST_F(RedirectRules, DamagedRulesLeaveThePlainRedirect)
{
    // The line of "a" is damaged in each file while "b" has a good rule with status 301. The visit
    // to "b" thus shows whether the damage costs one line or the whole file.
    const std::string list = "http://t.example/a\ta\nhttp://t.example/b\tb\n";
    const std::string good = rule({ { &Rule::type, "301" } }).line("b");
    // Some entries look plausible but are refused all the same: 303 is a real redirect status,
    // "2026-01-01" is a date but not twelve digits, and the window from 2030 until 2020 has two
    // valid ends in the wrong order. The binary entry passes its length of 5, since the string
    // would otherwise end at the null byte and lose the rest.
    const std::vector<std::pair<std::string, std::string>> files = {
        { "another head", "<?php exit; ?>\n" + rule({ { &Rule::type, "301" } }).line("a") + good },
        { "a wrong status", kHead + rule({ { &Rule::type, "303" } }).line("a") + good },
        { "a rotation of one", kHead + rotation({ { 1, "http://x/" } }).line("a") + good },
        { "six targets",
            kHead
                + rotation({ { 1, "http://x/1" }, { 1, "http://x/2" }, { 1, "http://x/3" },
                               { 1, "http://x/4" }, { 1, "http://x/5" }, { 1, "http://x/6" } })
                      .line("a")
                + good },
        { "a weight of zero",
            kHead + rotation({ { 0, "http://x/1" }, { 1, "http://x/2" } }).line("a") + good },
        { "a time of no minute",
            kHead + rule({ { &Rule::until, "2026-01-01" }, { &Rule::fallback, "http://x/" } }).line("a")
                + good },
        { "until before from",
            kHead + rule({ { &Rule::from, "203001010000" }, { &Rule::until, "202001010000" } }).line("a")
                + good },
        { "a target with a blank", kHead + rule({ { &Rule::other, "http://x/a b" } }).line("a") + good },
        { "too few fields", kHead + "a\t301\t0\n" + good },
        { "binary bytes", kHead + std::string("a\t\0\xff\t", 5) + "\n" + good },
    };
    site().write("datalist.php", list);
    // Has to come before the loop, which writes the first rules file.
    EXPECT_EQ(visit("a"), (Answer { 302, "http://t.example/a" })) << "no rules file";
    for (const auto& [situation, text] : files) {
        site().write("datalist_rules.php", text);
        EXPECT_EQ(visit("a"), (Answer { 302, "http://t.example/a" })) << situation;
        // With a wrong head the whole file is ignored and "b" falls back to 302. With the right
        // head only the damaged line is lost and "b" keeps its 301.
        const bool ownHead = text.starts_with(kHead);
        EXPECT_EQ(visit("b"), (Answer { ownHead ? 301L : 302L, "http://t.example/b" })) << situation;
        // A damaged line counts as no rule at all, so not even "-" is logged. The log is not
        // cleared between the files, so one stray line would fail this check for all later ones
        // too.
        EXPECT_TRUE(ruleLog("a").empty()) << situation;
    }
}

// Rules through sync.php: checked and cut to the list's strings, the lost-update rule, and a
// list upload that removes a string taking its rules along.
TEST_F(RedirectRules, RulesUploadAndTheListsUpload)
{
    site().write("datalist.php", "http://t.example/a\ta\nhttp://t.example/b\tb\n");
    auto client = loggedIn();
    const Response first = client->get(U() + "sync.php?mode=rdl");
    EXPECT_EQ(first.status, 200);
    // Having no rules file is no error for the download: the answer is 200 with an empty body.
    EXPECT_EQ(first.body, "") << "no rules yet";

    // Sent out of order on purpose: "b", then "zzz", which the list does not have, then a line
    // that is no rule, then "a". An upload with the right head is accepted, and only the unusable
    // lines are dropped.
    const std::string sent = kHead + rule({ { &Rule::type, "307" } }).line("b") + "zzz\t301\t0\t\t\t\t\t\t\n"
        + "broken line\n" + rule({ { &Rule::type, "301" } }).line("a");
    Response r = client->postMultipart(
        U() + "sync.php?mode=rules", { { "upload_file", "datalist_rules.php", sent } });
    EXPECT_EQ(r.body, "<p>success</p>");
    const std::string stored
        = kHead + rule({ { &Rule::type, "301" } }).line("a") + rule({ { &Rule::type, "307" } }).line("b");
    EXPECT_EQ(site().read("datalist_rules.php"), stored)
        << "sorted, the string not in the list and damage gone";
    // The download returns the stored form, not the text that was sent.
    EXPECT_EQ(client->get(U() + "sync.php?mode=rdl").body, stored);
    EXPECT_EQ(visit("a").status, 301);

    // The stamp of rules read before another upload changed them.
    r = client->postMultipart(U() + "sync.php?mode=rules&stamp=" + std::string(40, '0'),
        { { "upload_file", "datalist_rules.php", kHead } });
    // The upload held only the head and would have removed both rules. As its stamp does not match
    // the stored rules it is refused, and the file stays as it was. The upload above sent no stamp
    // and was accepted.
    EXPECT_EQ(r.body, "<p>stale</p>");
    EXPECT_EQ(site().read("datalist_rules.php"), stored);
    r = client->postMultipart(
        U() + "sync.php?mode=rules", { { "upload_file", "datalist_rules.php", "not rules\n" } });
    // Text without the right head is rejected as a whole, unlike a broken line below a good head,
    // and the stored rules survive.
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(site().read("datalist_rules.php"), stored);

    // The list without "a": its rule goes, so a string shortened anew later starts plain.
    r = client->postMultipart(
        U() + "sync.php", { { "upload_file", "datalist.tmp", "http://t.example/b\tb\n" } });
    EXPECT_EQ(r.body, "<p>success</p>");
    EXPECT_EQ(site().read("datalist_rules.php"), kHead + rule({ { &Rule::type, "307" } }).line("b"));
    // Puts "a" back with a new target by writing the list directly, without sync.php. Had its old
    // rule survived, the visit would answer 301 instead of 302.
    site().write("datalist.php", "http://t.example/b\tb\nhttp://t.example/a2\ta\n");
    EXPECT_EQ(visit("a"), (Answer { 302, "http://t.example/a2" }));
    // The rule of "b", which stayed in the list all along, is still in force after the list
    // upload.
    EXPECT_EQ(visit("b").status, 307);
    // The rules file stays out of the web's reach.
    EXPECT_EQ(HttpClient().get(U() + "datalist_rules.php").status, 403);
}

} // namespace
