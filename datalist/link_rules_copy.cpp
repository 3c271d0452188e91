// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_rules_copy.h"

#include "core/main_window/tabs/kanri_model.h"

#include "datalist/data_list_ftp.h"
#include "datalist/kanri_rows.h"
#include "datalist/rules/short_string.h"
#include "platform/text_trim.h"
#include "core/files/local_file.h"
#include "server/client/script_client.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QStyle>

namespace datalist {

namespace {

// Tries of a replacement that finds the rules changed since they were read.
constexpr int kTries = 3;

// Names a rules text by its content. It has to be taken over the bytes exactly as they were read,
// not over parsed and rewritten rules.
std::string stampOf(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().toStdString();
}

} // namespace

// The edits noted so far are forgotten along with the old rules, so a download before an upload
// drops what the user changed.
void LinkRulesCopy::downloaded(QMap<QString, link_rules::Rule> rules)
{
    m_rules = std::move(rules);
    m_edited.clear();
}

// A plain rule is held as no entry at all. The string is still noted as edited, which is how
// upload() knows to take the rule off the server's file as well.
void LinkRulesCopy::edit(const QString& shortString, const link_rules::Rule& rule)
{
    if (rule.isPlain())
        m_rules.remove(shortString);
    else
        m_rules.insert(shortString, rule);
    m_edited.insert(shortString);
}

// Merges without changing the copy, so a retry can run it again on a newer server text with the
// edits still noted. With rules for a, b and c on the server, b edited to plain and a list of a
// and b, only a's rule is left: b goes as an edit, c because the list lacks it.
std::optional<QByteArray> LinkRulesCopy::upload(const QByteArray& serverText, const QSet<QString>& listStrings) const
{
    std::optional<QMap<QString, link_rules::Rule>> server = link_rules::parseFile(serverText);
    if (!server)
        return std::nullopt;
    // Kept for the comparison at the end, which is made on rules and not on text: a file that is
    // merely laid out differently is not rewritten.
    const QMap<QString, link_rules::Rule> before = *server;
    for (const QString& edited : m_edited) {
        if (m_rules.contains(edited))
            server->insert(edited, m_rules.value(edited));
        else
            server->remove(edited);
    }
    // erase() returns the entry after the erased one, so the loop steps on by itself only where a
    // rule is kept.
    for (auto it = server->begin(); it != server->end();)
        it = listStrings.contains(it.key()) ? std::next(it) : server->erase(it);
    // Rules as they are stay untouched: no file is made where none was needed.
    return *server == before ? serverText : link_rules::fileText(*server);
}

// Clears the noted edits too, so it may be called only once the server is known to hold `text`;
// after a failed upload the edits must stay for the next try.
void LinkRulesCopy::uploaded(const QByteArray& text)
{
    downloaded(link_rules::parseFile(text).value_or(QMap<QString, link_rules::Rule>()));
}

std::optional<QMap<QString, link_rules::Rule>> downloadRulesFtp(DataListFtp& ftp)
{
    ftp.setRemoteFile(QString::fromLatin1(link_rules::kRulesFile));
    const std::optional<std::string> text = ftp.current();
    // The remote file name stays set in `ftp`, so it goes back to the list before the result is
    // looked at; otherwise later transfers over this connection would go to the rules file.
    ftp.setRemoteFile(QStringLiteral("datalist.php"));
    if (!text)
        return std::nullopt;
    return link_rules::parseFile(QByteArray::fromStdString(*text));
}

std::optional<QMap<QString, link_rules::Rule>> downloadRulesHttp(ScriptClient& client, const std::string& base)
{
    const net::HttpResult answer = client.get(base + "sync.php?mode=rdl");
    if (!answer.ok())
        return std::nullopt;
    return link_rules::parseFile(QByteArray::fromStdString(answer.body));
}

// Each round reads the server's file again and merges into that, so rules changed by someone else
// in the meantime are kept unless the user edited the same strings.
bool uploadRulesFtp(DataListFtp& ftp, LinkRulesCopy& copy, const QSet<QString>& listStrings, const QString& localFile)
{
    ftp.setRemoteFile(QString::fromLatin1(link_rules::kRulesFile));
    bool done = false;
    for (int attempt = 0; attempt < kTries && !done; ++attempt) {
        const std::optional<std::string> current = ftp.current();
        const std::optional<QByteArray> text
            = current ? copy.upload(QByteArray::fromStdString(*current), listStrings) : std::nullopt;
        if (!text)
            break;
        // Nothing to write counts as success: the copy takes over the server's rules and its edits
        // are settled.
        if (*text == QByteArray::fromStdString(*current)) {
            copy.uploaded(*text);
            done = true;
            break;
        }
        // replace() is given a file path, so the merged text is written out first.
        if (!files::detail::writeWhole(localFile, text->toStdString()).ok())
            break;
        // The text just read goes along as what the file should still hold. A result that is
        // neither Done nor Failed leads to another round, up to kTries.
        const DataListFtp::Replace replaced = ftp.replace(localFile, *current);
        if (replaced == DataListFtp::Replace::Done) {
            copy.uploaded(*text);
            done = true;
        } else if (replaced == DataListFtp::Replace::Failed) {
            break;
        }
    }
    // The failures above leave the loop with break and not with return so that the file name is
    // always put back here.
    ftp.setRemoteFile(QStringLiteral("datalist.php"));
    return done;
}

// The same rounds of reading, merging and replacing as over FTP, but the server is told by a stamp
// which text the new one was built on.
bool uploadRulesHttp(ScriptClient& client, const std::string& base, LinkRulesCopy& copy, const QSet<QString>& listStrings)
{
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const net::HttpResult current = client.get(base + "sync.php?mode=rdl");
        if (!current.ok())
            return false;
        const QByteArray read = QByteArray::fromStdString(current.body);
        const std::optional<QByteArray> text = copy.upload(read, listStrings);
        if (!text)
            return false;
        if (*text == read) {
            copy.uploaded(*text);
            return true;
        }
        net::MultipartPart part;
        part.name = "upload_file";
        part.data = text->toStdString();
        part.fileName = link_rules::kRulesFile;
        // The stamp is of the text as read, not of the one being sent.
        const net::HttpResult answer
            = client.postMultipart(base + "sync.php?mode=rules&stamp=" + stampOf(read), { part });
        if (!answer.ok())
            return false;
        // An HTTP success alone doesn't mean the rules were stored; the answer's body decides.
        // "stale" starts another round from a fresh read, anything else ends the upload.
        if (answer.body.find(">success<") != std::string::npos) {
            copy.uploaded(*text);
            return true;
        }
        if (answer.body.find(">stale<") == std::string::npos)
            return false;
    }
    return false;
}

std::optional<QMap<QString, link_rules::Rule>> fetchRules(const ServerEntry& server, bool byFtp,
    const DataListFtpSettings& ftpSettings, prompts::Prompts& prompts, ScriptClient& client)
{
    if (!byFtp)
        return downloadRulesHttp(client, ScriptClient::requestBase(text::plainTrimmed(server.scriptUrl)));
    DataListFtp ftp(ftpSettings, prompts);
    if (ftp.open(server) != FtpStep::Done)
        return std::nullopt;
    return downloadRulesFtp(ftp);
}

bool storeRules(const ServerEntry& server, bool byFtp, const DataListFtpSettings& ftpSettings,
    prompts::Prompts& prompts, ScriptClient& client, LinkRulesCopy& copy, const QString& listFile,
    const QString& rulesFile)
{
    // Read before any connection is made: without the list's strings nothing can be uploaded.
    QFile list(listFile);
    if (!list.open(QIODevice::ReadOnly))
        return false;
    // upload() drops the rules of strings that are not in this set, so `listFile` must be the
    // complete list; a partial one would delete rules on the server.
    QSet<QString> strings;
    for (const QByteArray& line : list.readAll().split('\n')) {
        const QByteArrayList fields = line.split('\t');
        // The short string is the second field. The empty piece after the last line break has
        // fewer than two fields and is passed over.
        if (fields.size() >= 2)
            strings.insert(QString::fromUtf8(fields[1].trimmed()));
    }
    if (!byFtp) {
        const QString scriptUrl = text::plainTrimmed(server.scriptUrl);
        // The login comes first, and when it fails the upload is not tried.
        return client.script_login(scriptUrl, server.authPassword)
            && uploadRulesHttp(client, ScriptClient::requestBase(scriptUrl), copy, strings);
    }
    DataListFtp ftp(ftpSettings, prompts);
    return ftp.open(server) == FtpStep::Done && uploadRulesFtp(ftp, copy, strings, rulesFile);
}

void markRuleRows(KanriModel& rows, const LinkRulesCopy& copy)
{
    // The lambda keeps a reference, so `copy` must live as long as the model may call it. In
    // return each call sees the rules as they are then, edits included.
    rows.setShortUrlMark([&copy](const KanriRow& row) { return copy.has(shortStringOf(row.texts[kShortUrlColumn])); },
        QApplication::style()->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("転送ルールあり"));
}

} // namespace datalist
