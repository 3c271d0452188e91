// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The rules of short URLs as the server's rules file "datalist_rules.php" holds them (rules.php
// describes its lines): a time window with a fallback, targets by device, a weighted rotation,
// the redirect's status and the visitor's query passed on.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace link_rules {

inline constexpr char kRulesFile[] = "datalist_rules.php";
inline constexpr char kHead[] = "<?php __halt_compiler(); // datalist rules 1\n";
inline constexpr int kMaxTargets = 5;

struct Target
{
    int weight = 1;
    QString url;
    bool operator==(const Target&) const = default;
};

struct Rule
{
    int status = 302; // 301, 302 or 307
    bool passQuery = false;
    QString from; // "YYYYMMDDHHMM" in the server's time zone, empty for none
    QString until; // the first minute no longer valid, empty for none
    QString fallback; // before and after the window; empty: not found
    QString ios;
    QString android;
    QString other;
    QList<Target> rotation; // none, or 2 to kMaxTargets

    bool operator==(const Rule&) const = default;
    // A rule that changes nothing of the plain redirect needs no line.
    bool isPlain() const { return *this == Rule(); }
};

// What is wrong with a rule in the words the edit dialog shows, empty when nothing is.
QString problem(const Rule& rule);

// The line of a rule after its short string, without the line end.
QByteArray fields(const Rule& rule);
// A rule's fields as fields() writes them, or nothing when the server would not take them either.
std::optional<Rule> parseFields(const QByteArray& text);

// The whole rules file of these short strings' rules, sorted by byte order as the server halves it;
// plain rules are left out.
QByteArray fileText(const QMap<QString, Rule>& rules);
// The rules a rules file holds; damaged lines are skipped, as the server skips them. Nothing when
// the text is not a rules file at all (an empty text is one without rules).
std::optional<QMap<QString, Rule>> parseFile(const QByteArray& text);

// The device class the server gives a browser: "ios", "android" or "other".
QString deviceClass(const QString& userAgent);

// The server's table of device classes, in its order: the first entry found in the user agent decides.
struct DeviceEntry
{
    const char* contains;
    const char* device;
};
QList<DeviceEntry> deviceTable();

} // namespace link_rules
