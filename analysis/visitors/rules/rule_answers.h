// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The visits of a period per rule that answered them, from a short URL's rules log (one
// "time TAB answer" line per visit a rule answered): each rotation target, each device target,
// the fallback outside the time window and the list's own target.

#include "analysis/visitors/rules/visitor_breakdown.h"

#include <QDate>
#include <QString>

#include <vector>

namespace visitors {

// The name the breakdown shows for an answer of the rules log.
QString ruleAnswerName(const QString& answer);

// Busiest first, equal counts by name; lines that are no visit are skipped.
std::vector<NameCount> countRuleAnswers(
    const QString& rulesLog, Period period, const QDate& calendarDay, const QDate& today);

} // namespace visitors
