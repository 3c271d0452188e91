// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/edit_rules.h"

#include "datalist/rules/kanri_row.h"
#include "platform/text_trim.h"

#include <QUrl>

#include <algorithm>

namespace datalist {

// Checks and normalises the values of an edited entry and works out category and row positions. No
// function keeps state or calls another here. categoryIndex and editorCategories compare with the
// same trimming, so a category the second appends is the one the first then finds.
bool acceptableTarget(const QString& target)
{
    const QUrl url(target, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QString singleLineValue(const QString& text)
{
    QString value = text;
    for (QChar& c : value)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return value;
}

QString editedCount(const QString& text)
{
    bool ok = false;
    // toInt also fails past the int range, so "3000000000" gives "0", while "007" comes back as
    // "7".
    const int count = text::plainTrimmed(text).toInt(&ok, 10);
    return QString::number(ok ? count : 0);
}

QString editTimestamp(const QDateTime& now)
{
    return now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

int categoryIndex(const QStringList& items, const QString& category)
{
    if (items.isEmpty())
        return -1;
    const QString wanted = text::plainTrimmed(category);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (text::plainTrimmed(items[i]) == wanted)
            return static_cast<int>(i);
    return 0;
}

QStringList editorCategories(const QStringList& names, const QString& rowCategory)
{
    QStringList items = names;
    const QString wanted = text::plainTrimmed(rowCategory);
    const bool listed = std::any_of(
        names.begin(), names.end(), [&](const QString& name) { return text::plainTrimmed(name) == wanted; });
    // The row's category is added untrimmed, so choosing it again writes back the same text.
    if (!listed)
        items.push_back(rowCategory);
    return items;
}

int movedIndex(int index, int count, MoveDirection direction)
{
    // The new row goes in at index - 1 or index + 2, or at the end when that is outside the
    // list, and the old one goes.
    if (direction == MoveDirection::Up)
        return index > 0 ? index - 1 : count - 1;
    // With three rows, down from 0 gives 1, and down from 2 stays at 2. Up from 0 gives 2, as the
    // new row is appended before the old one goes.
    return index + 1 < count ? index + 1 : count - 1;
}

} // namespace datalist
