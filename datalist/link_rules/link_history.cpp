// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_rules/link_history.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace linkcheck {

namespace {

// Keeps what link checks found in one JSON file per server and answers questions about it.
// historyFile derives the file's path from the script address; readHistory and writeHistory
// convert between the file and a map keyed by short URL, with verdicts stored as words. The
// remaining functions work on the map or its entries in memory: dismissed tells whether a warning
// is silenced, and turnedBad relies on it when comparing two histories.
const char* verdictKey(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Good:
        return "good";
    case Verdict::Broken:
        return "broken";
    case Verdict::Suspect:
        return "suspect";
    }
    return "good";
}

// A missing or unknown word reads as Good, so an incomplete entry raises no warning of its own.
Verdict verdictOfKey(const QString& key)
{
    if (key == QLatin1String("broken"))
        return Verdict::Broken;
    if (key == QLatin1String("suspect"))
        return Verdict::Suspect;
    return Verdict::Good;
}

} // namespace

QString historyFile(const QString& cacheFolder, const QString& scriptUrl)
{
    // The hash turns an address with slashes and colons into 40 hex digits that can serve as a
    // file name. Blanks around the address make no difference, but any other change, even of case,
    // leads to another file.
    const QByteArray name
        = QCryptographicHash::hash(scriptUrl.trimmed().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(cacheFolder).filePath(QString::fromLatin1(name) + QStringLiteral(".json"));
}

History readHistory(const QString& path)
{
    QFile file(path);
    // No file yet, as before a server's first check, means an empty history and not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    History history;
    // Text that is not valid JSON gives a null document, whose object is empty; the loop then does
    // nothing and the history comes back empty.
    const QJsonObject rows
        = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("rows")).toObject();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        const QJsonObject row = it.value().toObject();
        HistoryEntry entry;
        entry.checkedAt = QDateTime::fromString(row.value(QLatin1String("checked")).toString(), Qt::ISODate);
        entry.verdict = verdictOfKey(row.value(QLatin1String("verdict")).toString());
        entry.target = row.value(QLatin1String("target")).toString();
        entry.finalUrl = row.value(QLatin1String("final")).toString();
        entry.title = row.value(QLatin1String("title")).toString();
        entry.reason = row.value(QLatin1String("reason")).toString();
        entry.dismissedTarget = row.value(QLatin1String("dismissed")).toString();
        history.emplace(it.key(), entry);
    }
    return history;
}

bool writeHistory(const QString& path, const History& history)
{
    QJsonObject rows;
    for (const auto& [shortUrl, entry] : history) {
        QJsonObject row;
        row.insert(QLatin1String("checked"), entry.checkedAt.toString(Qt::ISODate));
        row.insert(QLatin1String("verdict"), QLatin1String(verdictKey(entry.verdict)));
        row.insert(QLatin1String("target"), entry.target);
        row.insert(QLatin1String("final"), entry.finalUrl);
        row.insert(QLatin1String("title"), entry.title);
        row.insert(QLatin1String("reason"), entry.reason);
        // The key is left out when nothing was dismissed; readHistory turns a missing key back
        // into an empty string.
        if (!entry.dismissedTarget.isEmpty())
            row.insert(QLatin1String("dismissed"), entry.dismissedTarget);
        rows.insert(shortUrl, row);
    }
    QJsonObject root;
    root.insert(QLatin1String("rows"), rows);
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the real one only in commit, so a failed
    // write leaves the previous history in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    // commit also returns false when the write before it failed, so this one result covers both.
    return file.commit();
}

bool dismissed(const History& history, const QString& shortUrl, const QString& target)
{
    // The test for an empty dismissedTarget matters when the row's target is empty too: the two
    // would be equal and count as a dismissal nobody gave.
    const auto it = history.find(shortUrl);
    return it != history.end() && !it->second.dismissedTarget.isEmpty()
        && it->second.dismissedTarget == target;
}

QString historyTooltip(const HistoryEntry& entry, bool warningDismissed)
{
    QStringList lines;
    QString verdict = verdictText(entry.verdict);
    if (!entry.reason.isEmpty())
        verdict += QStringLiteral("：") + entry.reason;
    lines << verdict;
    // A dismissal can outlive the warning, since the target may check as Good later; the note
    // would then refer to nothing.
    if (warningDismissed && entry.verdict != Verdict::Good)
        lines << QStringLiteral("（この警告は無視されています）");
    if (!entry.finalUrl.isEmpty())
        lines << QStringLiteral("最終URL：") + entry.finalUrl;
    if (!entry.title.isEmpty())
        lines << QStringLiteral("タイトル：") + entry.title;
    // Converted to local time only for display; the entry itself is left as it is.
    lines << QStringLiteral("チェック日時：")
            + entry.checkedAt.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    return lines.join(QLatin1Char('\n'));
}

QStringList turnedBad(const History& before, const History& after, const QStringList& order)
{
    QStringList changes;
    for (const QString& shortUrl : order) {
        const auto was = before.find(shortUrl);
        const auto now = after.find(shortUrl);
        // Only a change from Good to something else counts. A short URL without an earlier entry
        // is skipped, and so is one going from Suspect to Broken. A row that a stopped check never
        // reached has the same verdict in both histories and drops out as well.
        if (was == before.end() || now == after.end() || was->second.verdict != Verdict::Good
            || now->second.verdict == Verdict::Good || dismissed(after, shortUrl, now->second.target))
            continue;
        // One arg call with all three texts fills the places in a single pass, so a "%2" inside a
        // short URL stays as it is.
        changes << QStringLiteral("%1: %2 → %3")
                       .arg(shortUrl, verdictText(was->second.verdict), verdictText(now->second.verdict));
    }
    return changes;
}

} // namespace linkcheck
