// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace linkcheck {

// One rule of the user's table: a final page whose title, or whose address, holds the text
// (letter case aside) is worth a look.
struct PagePattern
{
    enum class Where
    {
        Title,
        Address,
    };
    Where where = Where::Title;
    QString text;
    bool operator==(const PagePattern&) const = default;
};

struct PatternTable
{
    std::vector<PagePattern> patterns;
    // Lines that are neither a rule, a comment nor blank, as "3行目: …", to be told.
    QStringList badLines;
};

// The table as first written for the user, with its comments.
QString defaultPatternText();

// One rule a line: "title: text" or "url: text"; "#" starts a comment line.
PatternTable parsePatterns(const QString& text);

// The first rule the page matches.
std::optional<PagePattern> matchingPattern(
    const std::vector<PagePattern>& patterns, const QString& title, const QString& finalUrl);

} // namespace linkcheck
