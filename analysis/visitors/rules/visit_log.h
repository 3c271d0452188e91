// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The visits of an access log as the breakdown of visitors reads them: the day of each visit, the
// site it came from, the browser and device it came with, the class of its agent and its
// address (the same address with the same agent is the same visitor). Read once per fetched log; every
// period is then counted from here.

#include "analysis/visitors/rules/user_agent_rules.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace visitors {

// The referrer group of visits without a referrer, and of referrers that name no site.
inline constexpr QStringView kDirect = u"(直接)";
inline constexpr QStringView kNoSite = u"(不明)";

// A log field as the visitor sent it: the references that htmlspecialchars(ENT_QUOTES) writes
// ("&amp;", "&quot;", "&#039;", "&lt;", "&gt;") turned back, in one pass.
QString unescapeLogField(QStringView field);

// The site a referrer names: the host of the URL in lowercase, without user and port;
// kDirect when the referrer is empty, kNoSite when it is not a URL with a host.
QString referrerSite(QStringView referrer);

// The time of a visit as the redirect writes it, "yyyy/mm/dd hh:nn:ss"; an invalid date when
// the text is anything else.
QDate visitDay(QStringView time);

struct Visit
{
    QDate day;
    int site = 0; // index into VisitLog::sites
    int browser = 0; // index into VisitLog::browsers
    int device = 0; // index into VisitLog::devices
    int address = 0; // index into VisitLog::addresses
    int agent = 0; // one number per agent text; with the address it tells the visitor
    AgentClass agentClass = AgentClass::Human;
};

struct VisitLog
{
    std::vector<Visit> visits; // in log order
    QStringList sites;
    QStringList browsers;
    QStringList devices;
    QStringList addresses; // as logged
    // Lines that are no visit: not five fields, or a first field that is no time. Empty lines
    // are not counted.
    qint64 damaged = 0;
};

// Every line of the log text as the window stores it (lines ended by CR LF or LF).
VisitLog readVisitLog(const QString& logText);

} // namespace visitors
