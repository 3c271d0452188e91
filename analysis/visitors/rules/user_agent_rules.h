// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// What a user agent says of its visitor, by the one table of rules kept in user_agent_rules.cpp:
// whether a person's browser sent it, a program that fetches pages on its own (search engines,
// SEO tools, monitors, command-line and headless clients) or the link-preview fetcher of a social
// or chat app; and the browser family and the kind of device. Debian carries no user-agent parser
// for C++; the table knows the agents that visit affiliate links, and says "その他" or "不明" for
// the rest.

#include <QString>
#include <QStringView>

namespace visitors {

enum class AgentClass
{
    Human,
    Bot,
    Preview,
};

struct UserAgentKind
{
    QString browser;
    QString device;
    AgentClass agentClass = AgentClass::Human;
};

// userAgent as the visitor sent it (not HTML-escaped). An empty agent is a bot: every browser
// sends one.
UserAgentKind classifyUserAgent(QStringView userAgent);

} // namespace visitors
