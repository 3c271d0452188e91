// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The program's side of the rules file: its device table is the server's, and the lines it
// writes are read back as written, while lines the server refuses are refused here too.

#include "server/rules/link_rules.h"
#include "server/templates/server_templates.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using link_rules::Rule;

// Reads the PHP source of the server's template as text and compares its table with the program's,
// so changing an entry on one side alone fails here.
TEST(LinkRules, DeviceTableIsTheServers)
{
    const QString php = QString::fromUtf8(server_templates::templateText(QStringLiteral("rules.php")));
    const qsizetype start = php.indexOf(QStringLiteral("function lt_rules_devices()"));
    ASSERT_GE(start, 0);
    // The body ends at the first brace that starts a line, which keeps array pairs elsewhere in
    // the script out of the comparison.
    const QString body = php.mid(start, php.indexOf(QStringLiteral("\n}"), start) - start);
    // Captures the text to look for and its device: array('x', 'ios') becomes "x=ios" below, the
    // form the program's own entries are given too.
    static const QRegularExpression entry(QStringLiteral(R"(array\('([^']*)', '([a-z]+)'\))"));
    QStringList server;
    for (auto it = entry.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        server << m.captured(1) + QLatin1Char('=') + m.captured(2);
    }
    QStringList client;
    for (const link_rules::DeviceEntry& e : link_rules::deviceTable())
        client << QLatin1String(e.contains) + QLatin1Char('=') + QLatin1String(e.device);
    // List equality also compares order, so the same entries in another sequence fail.
    EXPECT_EQ(client, server);
    // Had the pattern matched nothing, two empty lists would still be equal.
    EXPECT_FALSE(client.isEmpty());
    EXPECT_TRUE(php.contains(QStringLiteral("return 'other';")));
}

TEST(LinkRules, LinesReadBackAndDamageRefused)
{
    Rule full;
    full.status = 307;
    full.passQuery = true;
    // Twelve digits each, with the start before the end; a line with them the other way round is
    // refused below.
    full.from = QStringLiteral("202601010900");
    full.until = QStringLiteral("202601312359");
    full.fallback = QStringLiteral("http://f.example/?a=1");
    // The non-ASCII path must survive the trip through the file's bytes.
    full.ios = QStringLiteral("https://apps.example/日本");
    full.rotation = { { 1, QStringLiteral("http://a/") }, { 999999, QStringLiteral("http://b/") } };
    Rule moved;
    moved.status = 301;
    // Listed out of order on purpose: QMap iterates by key, so "abc" comes before "zz9".
    QMap<QString, Rule> rules { { QStringLiteral("zz9"), moved }, { QStringLiteral("abc"), full },
        { QStringLiteral("plain"), Rule() } };
    const QByteArray text = link_rules::fileText(rules);
    EXPECT_TRUE(text.startsWith(link_rules::kHead));
    EXPECT_LT(text.indexOf("\nabc\t"), text.indexOf("\nzz9\t")) << "sorted";
    EXPECT_EQ(text.indexOf("plain"), -1) << "a plain rule needs no line";
    // It left no line in the text, so the map read back can't hold it.
    rules.remove(QStringLiteral("plain"));
    EXPECT_EQ(link_rules::parseFile(text), rules);
    const QMap<QString, Rule> none;
    // Empty input is a valid file without rules, whereas the text below yields no value at all.
    EXPECT_EQ(link_rules::parseFile(QByteArray()), none);
    EXPECT_EQ(link_rules::parseFile("<?php exit; ?>\n"), std::nullopt);

    // The server's refusals (lt_rules_parse), each a line it leaves plain.
    for (const char* damaged : { "303\t0\t\t\t\t\t\t", "302\t2\t\t\t\t\t\t", "302\t0\t\t\t\t\t",
             "302\t0\t\t\t\t\t\t\t1\thttp://x/", "302\t0\t\t\t\t\t\t\t0\thttp://x/\t1\thttp://y/",
             "302\t0\t2026\t\t\t\t\t", "302\t0\t203001010000\t202001010000\t\t\t\t",
             "302\t0\t\t\t\thttp://a b\t\t", "302\t0\t\t\t\t\t\t\t1\ta\t1\tb\t1\tc\t1\td\t1\te\t1\tf" })
        EXPECT_EQ(link_rules::parseFields(damaged), std::nullopt) << damaged;
    // One rotation entry remains, and a rotation of one is refused, as in the damaged lines above.
    Rule bad = full;
    bad.rotation.removeLast();
    EXPECT_FALSE(link_rules::problem(bad).isEmpty());
    EXPECT_TRUE(link_rules::problem(full).isEmpty());
}

TEST(LinkRules, DeviceClasses)
{
    EXPECT_EQ(
        link_rules::deviceClass(QStringLiteral("Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X)")),
        "ios");
    EXPECT_EQ(link_rules::deviceClass(QStringLiteral("Mozilla/5.0 (Linux; Android 14; Pixel 8)")), "android");
    // This agent also names Android, so finding that word alone must not decide the class.
    EXPECT_EQ(
        link_rules::deviceClass(QStringLiteral("Mozilla/5.0 (Windows Phone 10.0; Android 6.0.1)")), "other");
    EXPECT_EQ(link_rules::deviceClass(QString()), "other");
}

} // namespace
