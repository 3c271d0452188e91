// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/rules/rule_answers.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace visitors {

// Names the answers of a rules log and counts the visits of a period under those names.
// countRuleAnswers keeps the lines whose time visitDay can read and inPeriod admits, and groups
// them by the name given here rather than by the raw answer. "v3" becomes rotation 3, while "v6",
// like any other unknown answer, falls under the normal target instead of being dropped.
QString ruleAnswerName(const QString& answer)
{
    static const QRegularExpression variant(QStringLiteral("^v([1-5])$"));
    if (const QRegularExpressionMatch m = variant.match(answer); m.hasMatch())
        return QStringLiteral("ローテーション %1").arg(m.captured(1));
    if (answer == QLatin1String("ios"))
        return QStringLiteral("iOS の転送先");
    if (answer == QLatin1String("android"))
        return QStringLiteral("Android の転送先");
    if (answer == QLatin1String("other"))
        return QStringLiteral("その他の端末の転送先");
    if (answer == QLatin1String("fallback"))
        return QStringLiteral("期間外の転送先");
    return QStringLiteral("通常の転送先");
}

std::vector<NameCount> countRuleAnswers(
    const QString& rulesLog, Period period, const QDate& calendarDay, const QDate& today)
{
    QHash<QString, qint64> counts;
    for (QStringView line : QStringView(rulesLog).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        const QDate day = visitDay(line.left(tab));
        if (!day.isValid() || !inPeriod(day, period, calendarDay, today))
            continue;
        // Everything after the first tab is the answer, further tabs included.
        ++counts[ruleAnswerName(line.mid(tab + 1).toString())];
    }
    std::vector<NameCount> shown;
    // QHash has no fixed order, so the sort below needs the name as a tie-break to give the same
    // list each time.
    for (auto it = counts.begin(); it != counts.end(); ++it)
        shown.push_back({ it.key(), it.value() });
    std::sort(shown.begin(), shown.end(), [](const NameCount& a, const NameCount& b) {
        return a.visits != b.visits ? a.visits > b.visits : a.name < b.name;
    });
    return shown;
}

} // namespace visitors
