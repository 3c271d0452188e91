// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Where the visits of an access log come from: the site of a referrer, the browser and device of
// a user agent, which lines are damaged, the counts of a period and their CSV file.

#include "analysis/visitors/rules/user_agent_rules.h"
#include "analysis/visitors/rules/visit_log.h"
#include "analysis/visitors/rules/visitor_breakdown.h"

#include <gtest/gtest.h>

using namespace visitors;

namespace {

const QDate kToday(2026, 3, 7);

QString line(const char* when, const char* referrer, const char* agent)
{
    return QString::fromLatin1(when) + u'\t' + QStringLiteral("/s/abc") + u'\t' + QString::fromUtf8(referrer)
        + u'\t' + QString::fromUtf8(agent) + u'\t' + QStringLiteral("127.0.0.1");
}

QString joined(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

std::vector<NameCount> counts(std::initializer_list<std::pair<const char*, qint64>> list)
{
    std::vector<NameCount> result;
    for (const auto& [name, visits] : list)
        result.push_back({ QString::fromUtf8(name), visits });
    return result;
}

const char* const kChromeWindows
    = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
      "Gecko) Chrome/120.0.0.0 Safari/537.36";
const char* const kSafariIphone
    = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 "
      "(KHTML, like Gecko) Version/17.1 Mobile/15E148 Safari/604.1";

} // namespace

TEST(VisitorRules, ReferrerNamesItsSite)
{
    const struct
    {
        const char* referrer;
        const char* site;
    } cases[] = {
        { "", "(直接)" },
        { "   ", "(直接)" },
        { "https://www.Google.co.jp/search?q=a&b=c", "www.google.co.jp" },
        { "http://blog.example.com:8080/entry/1", "blog.example.com" },
        { "http://user:pass@example.net/", "example.net" },
        { "https://example.org", "example.org" },
        { "https://example.org?x=/y", "example.org" },
        { "https://example.org#top", "example.org" },
        { "android-app://com.google.android.gm/", "com.google.android.gm" },
        { "http://[2001:DB8::1]:80/x", "[2001:db8::1]" },
        { "https://例え.jp/ページ", "例え.jp" },
        // Not a URL with a host.
        { "example.com/page", "(不明)" },
        { "://example.com/", "(不明)" },
        { "http:///path", "(不明)" },
        { "http://exa mple.com/", "(不明)" },
        { "http://<script>/", "(不明)" },
        { "1http://example.com/", "(不明)" },
        { "http://[::1/", "(不明)" },
        { "http://[zz]/", "(不明)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(referrerSite(QString::fromUtf8(c.referrer)).toStdString(), c.site) << c.referrer;
}

TEST(VisitorRules, LogFieldsAreUnescapedOnce)
{
    EXPECT_EQ(unescapeLogField(u"a &amp; b &lt;i&gt; &quot;q&quot; &#039;s&#039;"),
        QStringLiteral("a & b <i> \"q\" 's'"));
    // What the visitor sent as a reference stays one.
    EXPECT_EQ(unescapeLogField(u"&amp;lt; &amp;amp;"), QStringLiteral("&lt; &amp;"));
    EXPECT_EQ(unescapeLogField(u"&nbsp; & &#39; &"), QStringLiteral("&nbsp; & &#39; &"));
}

TEST(VisitorRules, UserAgentNamesBrowserAndDevice)
{
    const struct
    {
        const char* agent;
        const char* browser;
        const char* device;
    } cases[] = {
        { kChromeWindows, "Chrome", "パソコン" },
        { kSafariIphone, "Safari", "スマートフォン" },
        { "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
          "Safari/537.36 Edg/120.0.2210.91",
            "Edge", "パソコン" },
        { "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_1) AppleWebKit/605.1.15 (KHTML, like Gecko) "
          "Version/17.1 Safari/605.1.15",
            "Safari", "パソコン" },
        { "Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0", "Firefox", "パソコン" },
        { "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
          "Chrome/120.0.6099.144 Mobile Safari/537.36",
            "Chrome", "スマートフォン" },
        { "Mozilla/5.0 (Linux; Android 13; SM-X200) AppleWebKit/537.36 (KHTML, like Gecko) "
          "SamsungBrowser/23.0 Chrome/115.0.0.0 Safari/537.36",
            "Samsung Internet", "タブレット" },
        { "Mozilla/5.0 (iPad; CPU OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
          "CriOS/120.0 "
          "Mobile/15E148 Safari/604.1",
            "Chrome", "タブレット" },
        { "Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
          "Mobile/15E148 Safari Line/13.21.0",
            "LINE", "スマートフォン" },
        { "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
          "Safari/537.36 OPR/106.0.0.0",
            "Opera", "パソコン" },
        { "Mozilla/5.0 (Windows NT 6.1; Trident/7.0; rv:11.0) like Gecko", "Internet Explorer", "パソコン" },
        { "DoCoMo/2.0 P903i(c100;TB;W24H12)", "その他", "携帯電話" },
        { "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)", "ボット", "ボット" },
        { "curl/7.88.1", "ボット", "ボット" },
        { "", "(なし)", "不明" },
        { "  ", "(なし)", "不明" },
        { "<script>alert(1)</script>", "その他", "不明" },
    };
    for (const auto& c : cases) {
        const UserAgentKind kind = classifyUserAgent(QString::fromUtf8(c.agent));
        EXPECT_EQ(kind.browser.toStdString(), c.browser) << c.agent;
        EXPECT_EQ(kind.device.toStdString(), c.device) << c.agent;
    }
}

TEST(VisitorRules, VisitTimeMustBeTheRedirectsForm)
{
    EXPECT_EQ(visitDay(u"2026/03/07 23:59:59"), QDate(2026, 3, 7));
    EXPECT_EQ(visitDay(u"2024/02/29 00:00:00"), QDate(2024, 2, 29));
    for (const QStringView bad :
        { u"2026/3/07 23:59:59", u"2026/03/07 24:00:00", u"2026/02/30 10:00:00", u"2026/03/07 10:60:00",
            u"2026/03/07T10:00:00", u"2026/03/07 10:00:00 ", u"abcd/ef/gh ij:kl:mn", u"" })
        EXPECT_FALSE(visitDay(bad).isValid()) << bad.toString().toStdString();
}

TEST(VisitorRules, DamagedLinesAreSkippedAndCounted)
{
    const QString log = joined({
        line("2026/03/07 10:00:00", "https://a.example/", kChromeWindows),
        QStringLiteral("2026/03/07 10:00:00\t/s/abc\thttps://a.example/"), // cut short
        QStringLiteral("garbage"),
        line("2026/13/07 10:00:00", "", kChromeWindows), // no such month
        line("2026/03/07 10:00:00", "https://a.example/", kChromeWindows) + QStringLiteral("\textra"),
        QString(), // an empty line is no visit and no damage
        line("2026/03/06 11:00:00", "", kSafariIphone),
    });
    const VisitLog visits = readVisitLog(log + QStringLiteral("\r\n"));
    EXPECT_EQ(visits.damaged, 4);
    ASSERT_EQ(visits.visits.size(), 2u);
    EXPECT_EQ(visits.visits[0].day, QDate(2026, 3, 7));
    EXPECT_EQ(visits.sites[visits.visits[0].site], QStringLiteral("a.example"));
    EXPECT_EQ(visits.sites[visits.visits[1].site], QStringLiteral("(直接)"));
    EXPECT_EQ(visits.devices[visits.visits[1].device], QStringLiteral("スマートフォン"));
    // The log keeps fields HTML-escaped; the site is read from the referrer as it was sent.
    const VisitLog escaped
        = readVisitLog(line("2026/03/07 10:00:00", "http://b.example/?a=1&amp;b=&lt;x&gt;", ""));
    EXPECT_EQ(escaped.sites, QStringList({ QStringLiteral("b.example") }));
    EXPECT_EQ(readVisitLog(QString()).visits.size(), 0u);
}

TEST(VisitorRules, PeriodsEndToday)
{
    const QDate day(2026, 2, 20);
    const struct
    {
        QDate visit;
        bool inDay, in7, in30;
    } cases[] = {
        { day, true, false, true }, { kToday, false, true, true }, { kToday.addDays(-6), false, true, true },
        { kToday.addDays(-7), false, false, true }, { kToday.addDays(-29), false, false, true },
        { kToday.addDays(-30), false, false, false },
        { kToday.addDays(1), false, false, false }, // the server's clock ahead of ours
    };
    for (const auto& c : cases) {
        const std::string when = c.visit.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(inPeriod(c.visit, Period::Day, day, kToday), c.inDay) << when;
        EXPECT_EQ(inPeriod(c.visit, Period::Last7Days, day, kToday), c.in7) << when;
        EXPECT_EQ(inPeriod(c.visit, Period::Last30Days, day, kToday), c.in30) << when;
        EXPECT_TRUE(inPeriod(c.visit, Period::All, day, kToday)) << when;
    }
}

TEST(VisitorRules, CountsOfAPeriodBusiestFirst)
{
    const VisitLog log = readVisitLog(joined({
        line("2026/03/07 09:00:00", "https://b.example/1", kChromeWindows),
        line("2026/03/07 09:10:00", "https://a.example/", kSafariIphone),
        line("2026/03/07 09:20:00", "https://b.example/2", kSafariIphone),
        line("2026/03/07 09:30:00", "", kSafariIphone),
        line("2026/03/01 09:30:00", "https://c.example/", kChromeWindows),
        line("2026/01/01 00:00:00", "https://c.example/", kChromeWindows),
    }));
    const Breakdown day = countVisits(log, Period::Day, kToday, kToday);
    EXPECT_EQ(day.total, 4);
    EXPECT_EQ(day.sites, counts({ { "b.example", 2 }, { "(直接)", 1 }, { "a.example", 1 } }));
    EXPECT_EQ(day.browsers, counts({ { "Safari", 3 }, { "Chrome", 1 } }));
    EXPECT_EQ(day.devices, counts({ { "スマートフォン", 3 }, { "パソコン", 1 } }));

    const Breakdown week = countVisits(log, Period::Last7Days, kToday, kToday);
    EXPECT_EQ(week.total, 5);
    EXPECT_EQ(
        week.sites, counts({ { "b.example", 2 }, { "(直接)", 1 }, { "a.example", 1 }, { "c.example", 1 } }));
    EXPECT_EQ(countVisits(log, Period::All, kToday, kToday).sites.front(),
        (NameCount { QStringLiteral("b.example"), 2 }));
    EXPECT_EQ(countVisits(log, Period::All, kToday, kToday).total, 6);
    const Breakdown empty = countVisits(log, Period::Day, QDate(2025, 1, 1), kToday);
    EXPECT_EQ(empty.total, 0);
    EXPECT_TRUE(empty.sites.empty() && empty.browsers.empty() && empty.devices.empty());
}

TEST(VisitorRules, CsvHoldsEveryGroupInShiftJis)
{
    Breakdown breakdown;
    breakdown.total = 3;
    breakdown.sites = counts({ { "a.example", 2 }, { "(直接)", 1 } });
    breakdown.browsers = counts({ { "Say \"hi\"", 3 } });
    breakdown.devices = counts({ { "パソコン", 3 } });
    breakdown.classes = { 3, 0, 0, 0 };
    breakdown.visitors = 2;
    QString error;
    const std::optional<std::string> bytes = breakdownCsvBytes(breakdown, &error);
    ASSERT_TRUE(bytes) << error.toStdString();
    EXPECT_EQ(*bytes,
        "\"\x8B\xE6\x95\xAA\",\"\x8D\x80\x96\xDA\",\"\x83\x41\x83\x4E\x83\x5A\x83\x58\x90\x94\"\r\n"
        "\"\x8E\x51\x8F\xC6\x8C\xB3\",\"a.example\",\"2\"\r\n"
        "\"\x8E\x51\x8F\xC6\x8C\xB3\",\"(\x92\xBC\x90\xDA)\",\"1\"\r\n"
        "\"\x83\x75\x83\x89\x83\x45\x83\x55\",\"Say \"\"hi\"\"\",\"3\"\r\n"
        "\"\x92\x5B\x96\x96\",\"\x83\x70\x83\x5C\x83\x52\x83\x93\",\"3\"\r\n"
        "\"\x95\xAA\x97\xDE\",\"\x90l\",\"3\"\r\n"
        "\"\x95\xAA\x97\xDE\",\"\x83{\x83\x62\x83g\",\"0\"\r\n"
        "\"\x95\xAA\x97\xDE\",\"\x83v\x83\x8C\x83r\x83\x85\x81[\",\"0\"\r\n"
        "\"\x95\xAA\x97\xDE\",\"\x8E\xA9\x95\xAA\",\"0\"\r\n"
        "\"\x96K\x96\xE2\x8E\xD2\",\"\x96K\x96\xE2\x8E\xD2\x90\x94\",\"2\"\r\n");

    // A host in a script Shift-JIS lacks is told, not replaced.
    breakdown.sites = counts({ { "한국.example", 1 } });
    EXPECT_FALSE(breakdownCsvBytes(breakdown, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("한"))) << error.toStdString();
}

TEST(VisitorRules, CsvNameIsTheShortString)
{
    EXPECT_EQ(breakdownCsvName(QStringLiteral("http://127.0.0.1/s/abc1")),
        QStringLiteral("abc1_参照元・ブラウザ.csv"));
    EXPECT_EQ(breakdownCsvName(QStringLiteral("http://127.0.0.1/s/")),
        QStringLiteral("visitors_参照元・ブラウザ.csv"));
}
