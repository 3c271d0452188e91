// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The rules of the downloaded list's short URLs while the program holds them, and their upload
// beside the list in either transfer mode: the server's rules file is read again right before it
// is replaced, the rules the user edited are put over it, and it is replaced only if it still
// reads so (the list upload's rule against lost updates).

#include "core/files/server_entry.h"
#include "datalist/data_list_ftp.h"
#include "server/rules/link_rules.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>

#include <string>

namespace datalist {
class KanriModel;
}
class ScriptClient;

namespace prompts {
class Prompts;
}

namespace datalist {

class LinkRulesCopy final
{
public:
    void downloaded(QMap<QString, link_rules::Rule> rules);
    link_rules::Rule rule(const QString& shortString) const { return m_rules.value(shortString); }
    bool has(const QString& shortString) const { return m_rules.contains(shortString); }
    void edit(const QString& shortString, const link_rules::Rule& rule);
    // The rules file to write over the server's rules text: its rules, with the edited ones put
    // over them, of the list's strings alone; the server's text itself when that changes none
    // (nothing is then written). Nothing when the server's text is no rules file.
    std::optional<QByteArray> upload(const QByteArray& serverText, const QSet<QString>& listStrings) const;
    // After an upload of `text`: the copy holds what the server now has.
    void uploaded(const QByteArray& text);

private:
    QMap<QString, link_rules::Rule> m_rules;
    QSet<QString> m_edited;
};

// The server's rules; nothing when they cannot be read.
std::optional<QMap<QString, link_rules::Rule>> downloadRulesFtp(DataListFtp& ftp);
std::optional<QMap<QString, link_rules::Rule>> downloadRulesHttp(ScriptClient& client, const std::string& base);

// The copy's rules in place of the server's; false when they could not be.
bool uploadRulesFtp(DataListFtp& ftp, LinkRulesCopy& copy, const QSet<QString>& listStrings, const QString& localFile);
bool uploadRulesHttp(ScriptClient& client, const std::string& base, LinkRulesCopy& copy, const QSet<QString>& listStrings);

// The rules of `server` read with a connection of their own (FTP) or the client's login (HTTP);
// nothing when they cannot be read.
std::optional<QMap<QString, link_rules::Rule>> fetchRules(const ServerEntry& server, bool byFtp,
    const DataListFtpSettings& ftpSettings, prompts::Prompts& prompts, ScriptClient& client);
// The copy's rules in place of the server's, for the strings of the list text just uploaded.
bool storeRules(const ServerEntry& server, bool byFtp, const DataListFtpSettings& ftpSettings,
    prompts::Prompts& prompts, ScriptClient& client, LinkRulesCopy& copy, const QString& listFile,
    const QString& rulesFile);

// The small marker of rows whose short URL has a rule, in the short URL column.
void markRuleRows(KanriModel& rows, const LinkRulesCopy& copy);

} // namespace datalist
