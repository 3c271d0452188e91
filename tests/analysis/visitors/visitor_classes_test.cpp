// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Who made the visits of a log: the class of real user agents (kept in user_agents.tsv), the
// user's own addresses with their days, the truncated addresses of address privacy, and the
// classes, visitors and days a period counts.

#include "analysis/visitors/rules/list_overview.h"
#include "analysis/visitors/rules/own_addresses.h"
#include "analysis/visitors/rules/user_agent_rules.h"
#include "analysis/visitors/rules/visit_log.h"
#include "analysis/visitors/rules/visitor_breakdown.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace visitors;

namespace {

// Checks the rules that sort logged visits into people, bots, previews and the user's own clicks,
// and the totals built on them. Log lines are made as text and go through readVisitLog or
// linkVisits before counting, so the parsing is tested along with the sums. Dates are offsets from
// this fixed day, which is also passed in as today, so the results don't depend on when the tests
// run. The own-address tests cover remembering, matching, the server's answer and the stored file;
// the counting tests use such a list to keep own clicks apart from those of people.
const QDate kToday(2026, 3, 7);

const char* const kChrome = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                            "Chrome/131.0.0.0 Safari/537.36";
const char* const kIphone = "Mozilla/5.0 (iPhone; CPU iPhone OS 18_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, "
                            "like Gecko) Version/18.1 Mobile/15E148 Safari/604.1";
const char* const kGooglebot = "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)";
const char* const kSlack = "Slackbot-LinkExpanding 1.0 (+https://api.slack.com/robots)";

// Tab-separated fields: time, path, one left empty, agent, address. The time of day is fixed, so
// two calls with the same arguments give equal lines that still count as two visits.
QString line(const QDate& day, const char* agent, const char* address)
{
    return day.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 10:00:00\t/s/abc\t\t")
        + QString::fromUtf8(agent) + u'\t' + QString::fromUtf8(address) + u'\n';
}

AgentClass classNamed(const QString& name)
{
    if (name == u"bot")
        return AgentClass::Bot;
    if (name == u"preview")
        return AgentClass::Preview;
    // An unknown name in the table fails the test here, yet the function goes on and returns
    // Human.
    EXPECT_EQ(name, QStringLiteral("human"));
    return AgentClass::Human;
}

} // namespace

TEST(VisitorClasses, RealUserAgentsFallIntoTheirClass)
{
    QFile file(QStringLiteral(USER_AGENTS_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << USER_AGENTS_FILE;
    int rows = 0;
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(bytes);
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const qsizetype tab = text.indexOf(u'\t');
        ASSERT_GT(tab, 0) << text.toStdString();
        const QString agent = text.mid(tab + 1);
        EXPECT_EQ(classifyUserAgent(agent).agentClass, classNamed(text.left(tab))) << agent.toStdString();
        ++rows;
    }
    // Without a lower limit an empty table would pass, as the loop would check nothing.
    EXPECT_GT(rows, 80);
}

TEST(VisitorClasses, TruncatedAddressKeepsTheNetwork)
{
    // IPv4 loses its last number; IPv6 keeps its first three groups, 48 bits, and comes out in
    // short lower-case form. In ::1 those groups are all zero, which leaves ::.
    const struct
    {
        const char* address;
        const char* truncated;
    } cases[] = {
        { "203.0.113.77", "203.0.113.0" },
        { "127.0.0.1", "127.0.0.0" },
        { "203.0.113.0", "203.0.113.0" },
        { "2001:db8:1234:5678:9abc::1", "2001:db8:1234::" },
        { "2001:0DB8:0001:0000:0000:0000:0000:0001", "2001:db8:1::" },
        { "::1", "::" },
        // Anything else is logged as it came.
        { "", "" },
        { "unknown", "unknown" },
        { "203.0.113", "203.0.113" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncatedAddress(QString::fromLatin1(c.address)).toStdString(), c.truncated) << c.address;
}

TEST(VisitorClasses, OwnAddressesCountOnTheirDaysOnly)
{
    OwnAddresses own;
    rememberOwnAddress(own, QStringLiteral("198.51.100.7"), kToday.addDays(-3));
    rememberOwnAddress(own, QStringLiteral("198.51.100.7"), kToday);
    rememberOwnAddress(own, QStringLiteral("2001:db8:aa:1::5"), kToday);
    rememberOwnAddress(own, QString(), kToday);
    // Four calls leave two entries: the repeated address widens its day range and the empty one is
    // ignored.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0], (OwnAddress { QStringLiteral("198.51.100.7"), kToday.addDays(-3), kToday }));

    // A truncated logged address matches when the own address truncates to the same:
    // 2001:db8:aa:1::5 gives 2001:db8:aa::, not 2001:db8:ab::.
    const struct
    {
        const char* logged;
        QDate day;
        bool own;
    } cases[] = {
        { "198.51.100.7", kToday, true },
        { "198.51.100.7", kToday.addDays(-3), true },
        { "198.51.100.7", kToday.addDays(-4), false }, // someone else had it then
        { "198.51.100.8", kToday, false },
        { "198.51.100.0", kToday, true }, // logged with address privacy on
        { "2001:db8:aa::", kToday, true },
        { "2001:db8:ab::", kToday, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOwnVisit(own, QString::fromLatin1(c.logged), c.day), c.own) << c.logged;

    // The oldest goes when too many are kept.
    for (std::size_t i = 0; i < kMaxOwnAddresses - 1; ++i)
        rememberOwnAddress(own, QStringLiteral("192.0.2.%1").arg(i), kToday.addDays(1));
    EXPECT_EQ(own.size(), kMaxOwnAddresses);
    EXPECT_EQ(own.front().address, QStringLiteral("2001:db8:aa:1::5"));
}

TEST(VisitorClasses, AddressAnswerNamesOneAddress)
{
    EXPECT_EQ(readAddressAnswer(">address<\n203.0.113.5\n"), QStringLiteral("203.0.113.5"));
    EXPECT_EQ(readAddressAnswer(">address<\n2001:db8::5\n"), QStringLiteral("2001:db8::5"));
    // An address after another marker or inside HTML is refused, and so is the right marker with
    // no address after it.
    for (const std::string_view other : { "", ">address<\n", ">address<\n\n", "<html>203.0.113.5</html>",
             ">address<\n<b>x</b>\n", ">counts<\n203.0.113.5\n" })
        EXPECT_FALSE(readAddressAnswer(other)) << other;
}

TEST(VisitorClasses, OwnAddressesAreKeptPerServerForThisUserAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("config"));
    // The folder config is not created here, so save() has to make it.
    const OwnAddressStore store(path);
    EXPECT_TRUE(store.load(QStringLiteral("http://a.example/s/")).empty());
    const OwnAddresses ofA { { QStringLiteral("198.51.100.7"), kToday.addDays(-1), kToday } };
    const OwnAddresses ofB { { QStringLiteral("::1"), kToday, kToday }, { QStringLiteral("10.0.0.1"), kToday, kToday } };
    ASSERT_TRUE(store.save(QStringLiteral("http://a.example/s/"), ofA));
    ASSERT_TRUE(store.save(QStringLiteral("http://b.example/"), ofB));
    EXPECT_EQ(store.load(QStringLiteral("http://a.example/s/")), ofA);
    EXPECT_EQ(store.load(QStringLiteral("http://b.example/")), ofB);
    // Saving an empty list clears that server and must leave the other's entries alone.
    ASSERT_TRUE(store.save(QStringLiteral("http://a.example/s/"), {}));
    EXPECT_TRUE(store.load(QStringLiteral("http://a.example/s/")).empty());
    // A second store on the same path shows that the entries come from the file, not from the
    // first object's memory.
    EXPECT_EQ(OwnAddressStore(path).load(QStringLiteral("http://b.example/")), ofB);
    const QFileInfo file(path + QStringLiteral("/own-addresses"));
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
}

TEST(VisitorClasses, PeriodCountsClassesVisitorsAndDays)
{
    const OwnAddresses own { { QStringLiteral("198.51.100.7"), kToday, kToday } };
    const VisitLog log = readVisitLog(line(kToday, kChrome, "192.0.2.1") + line(kToday, kChrome, "192.0.2.1")
        + line(kToday, kIphone, "192.0.2.1") // the same address with another browser: another visitor
        + line(kToday, kChrome, "192.0.2.2") + line(kToday, kGooglebot, "66.249.66.1")
        + line(kToday, kSlack, "3.3.3.3") + line(kToday, kChrome, "198.51.100.7")
        + line(kToday.addDays(-1), kChrome, "198.51.100.7") // not ours yesterday
        + line(kToday.addDays(-1), kChrome, "192.0.2.1") // the same visitor again on another day
        + line(kToday.addDays(-40), kChrome, "192.0.2.9") + QStringLiteral("damaged\n"));
    EXPECT_EQ(log.damaged, 1);

    const Breakdown today = countVisits(log, Period::Day, kToday, kToday, own);
    EXPECT_EQ(today.total, 7);
    EXPECT_EQ(today.classes, (std::array<qint64, kVisitorClasses> { 4, 1, 1, 1 }));
    // A visitor is an address with its agent: the two equal Chrome lines are one, so 7 visits make
    // 6.
    EXPECT_EQ(today.visitors, 6);
    EXPECT_EQ(today.days, std::vector<DayCount>({ { kToday, 4, 3, 6 } }));

    const Breakdown week = countVisits(log, Period::Last7Days, kToday, kToday, own);
    EXPECT_EQ(week.total, 9);
    EXPECT_EQ(week.classes, (std::array<qint64, kVisitorClasses> { 6, 1, 1, 1 }));
    EXPECT_EQ(week.visitors, 8);
    // Days without visits are listed too, oldest first, so index 5 is yesterday.
    ASSERT_EQ(week.days.size(), 7u);
    EXPECT_EQ(week.days.front(), (DayCount { kToday.addDays(-6) }));
    EXPECT_EQ(week.days[5], (DayCount { kToday.addDays(-1), 2, 0, 2 }));
    EXPECT_EQ(week.days.back(), (DayCount { kToday, 4, 3, 6 }));

    EXPECT_EQ(countVisits(log, Period::Last30Days, kToday, kToday, own).days.size(), 30u);
    const Breakdown quarter = countVisits(log, Period::Last90Days, kToday, kToday, own);
    EXPECT_EQ(quarter.days.size(), 90u);
    EXPECT_EQ(quarter.total, 10);
    // The whole log: from its first visit to today.
    const Breakdown all = countVisits(log, Period::All, kToday, kToday, own);
    ASSERT_EQ(all.days.size(), 41u);
    EXPECT_EQ(all.days.front(), (DayCount { kToday.addDays(-40), 1, 0, 1 }));
    // Without own addresses the user's clicks are a person's.
    EXPECT_EQ(countVisits(log, Period::Day, kToday, kToday).classes[0], 5);

    // No period here: 4 today, 2 yesterday and 1 from 40 days ago. Without own addresses today's
    // own click makes it 8.
    EXPECT_EQ(humanVisits(log, own), 7);
    EXPECT_EQ(humanVisits(log, {}), 8);
    EXPECT_EQ(humanVisits(readVisitLog(QString()), own), 0);
}

TEST(VisitorClasses, OverviewOfTheListCountsPeopleOnly)
{
    const OwnAddresses own { { QStringLiteral("198.51.100.7"), kToday, kToday } };
    std::vector<LinkVisits> links;
    // Twelve links, link k with k visits of people today, a bot's and an own visit each.
    for (int k = 1; k <= 12; ++k) {
        QString log;
        for (int i = 0; i < k; ++i)
            log += line(kToday, kChrome, "192.0.2.1");
        log += line(kToday, kGooglebot, "66.249.66.1") + line(kToday, kChrome, "198.51.100.7")
            + line(kToday.addDays(-40), kChrome, "192.0.2.1");
        // Padding to two digits (u01 to u12) makes order by name the same as order by number.
        links.push_back(linkVisits(QStringLiteral("u%1").arg(k, 2, 10, QLatin1Char('0')), log.toStdString(), own));
    }
    links.push_back(linkVisits(QStringLiteral("empty"), "", own));
    EXPECT_EQ(links.front().humans, (std::map<QDate, qint64> { { kToday.addDays(-40), 1 }, { kToday, 1 } }));

    const ListOverview today = overviewOf(links, Period::Day, kToday, kToday);
    // Even for Period::Day the day list spans kOverviewDays; the period narrows the top list.
    ASSERT_EQ(today.days.size(), std::size_t(kOverviewDays));
    EXPECT_EQ(today.days.front().day, kToday.addDays(-29));
    // 1 + 2 + ... + 12 = 78, so links that miss the top list count here too.
    EXPECT_EQ(today.days.back(), (DayCount { kToday, 78, 0, 0 }));
    ASSERT_EQ(today.top.size(), kOverviewTop);
    EXPECT_EQ(today.top.front(), (NameCount { QStringLiteral("u12"), 12 }));
    EXPECT_EQ(today.top.back(), (NameCount { QStringLiteral("u03"), 3 }));
    // The whole period adds the old visit of each; equal counts by name.
    const ListOverview all = overviewOf(links, Period::All, kToday, kToday);
    EXPECT_EQ(all.top.front(), (NameCount { QStringLiteral("u12"), 13 }));
    // Nobody visited on the day before, and links with a count of 0 are left out of the top list.
    EXPECT_TRUE(overviewOf(links, Period::Day, kToday.addDays(-1), kToday).top.empty());
}
