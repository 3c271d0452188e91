// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The browser family and the kind of device a user agent names, by a short table of rules kept
// in user_agent_rules.cpp. Debian carries no user-agent parser for C++; the table knows the
// browsers and devices that visit affiliate links, and says "その他" or "不明" for the rest.

#include <QString>
#include <QStringView>

namespace visitors {

struct UserAgentKind
{
    QString browser;
    QString device;
};

// userAgent as the visitor sent it (not HTML-escaped).
UserAgentKind classifyUserAgent(QStringView userAgent);

} // namespace visitors
