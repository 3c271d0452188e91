// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "server/rules/link_rules.h"

#include <QRegularExpression>

namespace link_rules {

namespace {

// Checks redirect rules and converts them to and from the tab-separated lines of the rules file.
// problem() judges a rule's values, and parseFields() runs it after its own syntax checks, so a
// line that reads back has met the same conditions. fields() does not call problem(): an unchecked
// rule can give a line that parseFields() refuses. fileText() puts the short string in front of
// each line, and parseFile() splits it off again before handing the rest to parseFields().
bool isMinute(const QString& text)
{
    static const QRegularExpression minute(QStringLiteral("^[0-9]{12}$"));
    return text.isEmpty() || minute.match(text).hasMatch();
}

// As the server's lt_rules_url_ok(): a header cannot carry a blank or a control character.
bool urlUsable(const QString& url)
{
    if (url.isEmpty())
        return false;
    // Tab and line feed lie in this range too, so a usable URL cannot split the line that fields()
    // builds.
    for (const QChar c : url)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// The same range as the weight pattern in parseFields(), one to six digits without a leading zero:
// 999999 passes, 1000000 does not.
bool weightUsable(int weight)
{
    return weight >= 1 && weight <= 999999;
}

} // namespace

QString problem(const Rule& rule)
{
    if (rule.status != 301 && rule.status != 302 && rule.status != 307)
        return QStringLiteral("転送の種類は 301、302、307 のどれかにしてください。");
    if (!isMinute(rule.from) || !isMinute(rule.until))
        return QStringLiteral("有効期間の日時が正しくありません。");
    // Digit strings of equal length sort as text in time order: "202401312359" comes before
    // "202402010000". Equal bounds are refused as well, since the end is the first invalid minute
    // and the window would be empty.
    if (!rule.from.isEmpty() && !rule.until.isEmpty() && rule.from >= rule.until)
        return QStringLiteral("有効期間の終わりは始まりより後にしてください。");
    // These targets are optional, but urlUsable() refuses an empty text, hence the test for
    // emptiness first.
    for (const QString* url : { &rule.fallback, &rule.ios, &rule.android, &rule.other })
        if (!url->isEmpty() && !urlUsable(*url))
            return QStringLiteral("転送先の URL に空白や制御文字は使えません。");
    if (rule.rotation.size() == 1 || rule.rotation.size() > kMaxTargets)
        return QStringLiteral("ローテーションの転送先は 2〜5 件にしてください。");
    for (const Target& target : rule.rotation) {
        if (!urlUsable(target.url))
            return QStringLiteral("ローテーションの転送先の URL を正しく入れてください。");
        if (!weightUsable(target.weight))
            return QStringLiteral("重みは 1〜999999 の整数にしてください。");
    }
    return {};
}

QByteArray fields(const Rule& rule)
{
    // parseFields() reads these eight by position, so empty ones keep their place: a default rule
    // gives "302", "0" and six empty fields.
    QByteArrayList parts { QByteArray::number(rule.status), rule.passQuery ? "1" : "0", rule.from.toUtf8(),
        rule.until.toUtf8(), rule.fallback.toUtf8(), rule.ios.toUtf8(), rule.android.toUtf8(),
        rule.other.toUtf8() };
    for (const Target& target : rule.rotation) {
        parts << QByteArray::number(target.weight);
        parts << target.url.toUtf8();
    }
    return parts.join('\t');
}

std::optional<Rule> parseFields(const QByteArray& text)
{
    QByteArray line = text;
    // Left in place, the CR would become part of the last field and make its URL unusable.
    if (line.endsWith('\r'))
        line.chop(1);
    const QByteArrayList f = line.split('\t');
    // Eight fixed fields, then pairs of weight and URL: 12 fields hold two targets, while 9 would
    // leave a weight without its URL.
    if (f.size() < 8 || (f.size() - 8) % 2 != 0)
        return std::nullopt;
    static const QRegularExpression status(QStringLiteral("^(301|302|307)$"));
    static const QRegularExpression weight(QStringLiteral("^[1-9][0-9]{0,5}$"));
    static const QRegularExpression flag(QStringLiteral("^[01]$"));
    if (!status.match(QString::fromLatin1(f[0])).hasMatch()
        || !flag.match(QString::fromLatin1(f[1])).hasMatch())
        return std::nullopt;
    Rule rule;
    rule.status = f[0].toInt();
    rule.passQuery = f[1] == "1";
    rule.from = QString::fromUtf8(f[2]);
    rule.until = QString::fromUtf8(f[3]);
    rule.fallback = QString::fromUtf8(f[4]);
    rule.ios = QString::fromUtf8(f[5]);
    rule.android = QString::fromUtf8(f[6]);
    rule.other = QString::fromUtf8(f[7]);
    for (qsizetype i = 8; i < f.size(); i += 2) {
        if (!weight.match(QString::fromLatin1(f[i])).hasMatch())
            return std::nullopt;
        rule.rotation.append({ f[i].toInt(), QString::fromUtf8(f[i + 1]) });
    }
    // Covers what the patterns above do not look at: the window, the URLs and the number of
    // targets.
    if (!problem(rule).isEmpty())
        return std::nullopt;
    return rule;
}

QByteArray fileText(const QMap<QString, Rule>& rules)
{
    // QMap's order of short strings (lowercase letters and digits) is their byte order.
    QByteArray text(kHead);
    for (auto it = rules.begin(); it != rules.end(); ++it)
        if (!it.value().isPlain())
            text += it.key().toUtf8() + '\t' + fields(it.value()) + '\n';
    return text;
}

std::optional<QMap<QString, Rule>> parseFile(const QByteArray& text)
{
    QMap<QString, Rule> rules;
    if (text.isEmpty())
        return rules;
    if (!text.startsWith(kHead))
        return std::nullopt;
    static const QRegularExpression shortString(QStringLiteral("^[a-z0-9]+$"));
    for (const QByteArray& line : text.mid(qstrlen(kHead)).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Skips the empty piece after the last line feed, and lines whose short string is missing.
        if (tab <= 0)
            continue;
        const QString key = QString::fromLatin1(line.left(tab));
        const std::optional<Rule> rule = parseFields(line.mid(tab + 1));
        // When a short string occurs twice, the later valid line replaces the earlier one.
        if (rule && shortString.match(key).hasMatch())
            rules.insert(key, *rule);
    }
    return rules;
}

QList<DeviceEntry> deviceTable()
{
    // rules.php's lt_rules_devices(), entry for entry (a test holds the two equal).
    return { { "Windows Phone", "other" }, { "Android", "android" }, { "iPhone", "ios" }, { "iPad", "ios" },
        { "iPod", "ios" } };
}

QString deviceClass(const QString& userAgent)
{
    // The search is case-sensitive and stops at the first hit, so a user agent naming both
    // "Windows Phone" and "Android" counts as "other".
    for (const DeviceEntry& entry : deviceTable())
        if (userAgent.contains(QLatin1String(entry.contains)))
            return QLatin1String(entry.device);
    return QStringLiteral("other");
}

} // namespace link_rules
