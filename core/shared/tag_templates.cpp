// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/shared/tag_templates.h"

namespace shared {

namespace {

QString openAnchor(const QString& shortUrl, bool targetBlank)
{
    return QStringLiteral("<a href=\"") + shortUrl
        + (targetBlank ? QStringLiteral("\" target=\"_blank\">") : QStringLiteral("\">"));
}

} // namespace

QString anchorTag(const QString& shortUrl, const QString& memo, bool targetBlank)
{
    return openAnchor(shortUrl, targetBlank) + memo + QStringLiteral("</a>");
}

QString imageTag(const QString& shortUrl, const QString& memo, bool targetBlank, const QString& src,
    const std::optional<PictureSize>& size)
{
    QString tag
        = openAnchor(shortUrl, targetBlank) + QStringLiteral("<img src=\"") + src + QStringLiteral("\"");
    if (size) {
        tag += QStringLiteral(" width=\"") + size->width + QStringLiteral("\" height=\"") + size->height
            + QStringLiteral("\"");
    }
    // The ALT text is an attribute value: a quote or a "<" in the memo must not end or break the tag.
    return tag + QStringLiteral(" border=\"0\" alt=\"") + memo.toHtmlEscaped() + QStringLiteral("\"></a>");
}

} // namespace shared
