// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "server/rules/short_url.h"

namespace short_url {

namespace {

// Cuts the short string out of a short URL: drops what precedes it, then stops at the first
// character outside a-z and 0-9.
bool isShortStringCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

} // namespace

QString fileShortString(const QString& shortUrl)
{
    QString name = shortUrl.mid(shortUrl.lastIndexOf(u'/') + 1);
    const qsizetype query = name.indexOf(QStringLiteral("surl="));
    // From "index.php?surl=ab1&x=2" this leaves "ab1&x=2", later cut to "ab1".
    if (query >= 0)
        name = name.mid(query + 5);
    qsizetype end = 0;
    while (end < name.size() && isShortStringCharacter(name[end]))
        ++end;
    name.truncate(end);
    return name;
}

} // namespace short_url
