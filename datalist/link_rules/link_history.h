// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "datalist/link_rules/link_verdict.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>

namespace linkcheck {

// The last check of one short URL, and a warning the user dismissed.
struct HistoryEntry
{
    QDateTime checkedAt;
    Verdict verdict = Verdict::Good;
    QString target; // the target URL as it was checked
    QString finalUrl;
    QString title;
    QString reason;
    // The target whose warning the user dismissed; the dismissal ends when the target changes.
    QString dismissedTarget;
    bool operator==(const HistoryEntry&) const = default;
};

// By short URL.
using History = std::map<QString, HistoryEntry>;

// The file of one server's history in the cache folder: named after its script URL.
QString historyFile(const QString& cacheFolder, const QString& scriptUrl);

// An unreadable or missing file is an empty history: it is a cache, nothing is lost with it.
History readHistory(const QString& path);
// false when the file cannot be written.
bool writeHistory(const QString& path, const History& history);

// A warning of this row is dismissed for this target.
bool dismissed(const History& history, const QString& shortUrl, const QString& target);

// The tooltip of a checked row: the verdict and why, the final address and title, the time.
QString historyTooltip(const HistoryEntry& entry, bool warningDismissed);

// "短縮URL: 良好 → リンク切れ" for every short URL whose last check was good and whose new one is not
// (dismissed warnings aside), in the order of `order`.
QStringList turnedBad(const History& before, const History& after, const QStringList& order);

} // namespace linkcheck
