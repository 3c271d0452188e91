// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/shared/tag_templates.h"

#include "platform/text_trim.h"

namespace shared {

namespace {

// The label stands as text in front of the anchor, outside it: visible wherever the tag is
// pasted, even where an editor drops classes and styles, and the link's own text stays the memo,
// so the decoration buttons and the picture work on it as before.
QString labelPrefix(const Disclosure& disclosure)
{
    const QString label = labelText(disclosure);
    return label.isEmpty() ? QString() : label + QLatin1Char(' ');
}

QString openAnchor(const QString& shortUrl, bool targetBlank, LinkRel rel)
{
    QString tag = QStringLiteral("<a href=\"") + shortUrl + QLatin1Char('"');
    if (targetBlank)
        tag += QStringLiteral(" target=\"_blank\"");
    if (const QString value = relValue(rel); !value.isEmpty())
        tag += QStringLiteral(" rel=\"") + value + QLatin1Char('"');
    return tag + QLatin1Char('>');
}

} // namespace

QString relValue(LinkRel rel)
{
    switch (rel) {
    case LinkRel::None:
        return {};
    case LinkRel::Nofollow:
        return QStringLiteral("nofollow");
    case LinkRel::Sponsored:
        return QStringLiteral("sponsored");
    case LinkRel::SponsoredNoopener:
        return QStringLiteral("sponsored noopener");
    }
    return {};
}

QString labelText(const Disclosure& disclosure)
{
    switch (disclosure.label) {
    case AdLabel::None:
        return {};
    case AdLabel::Pr:
        return QStringLiteral("[PR]");
    case AdLabel::Kokoku:
        return QStringLiteral("[広告]");
    case AdLabel::Own:
        return text::plainTrimmed(disclosure.ownLabel);
    }
    return {};
}

QString anchorTag(
    const QString& shortUrl, const QString& memo, bool targetBlank, const Disclosure& disclosure)
{
    return labelPrefix(disclosure) + openAnchor(shortUrl, targetBlank, disclosure.rel) + memo
        + QStringLiteral("</a>");
}

QString imageTag(const QString& shortUrl, const QString& memo, bool targetBlank, const QString& src,
    const std::optional<PictureSize>& size, const Disclosure& disclosure)
{
    QString tag = labelPrefix(disclosure) + openAnchor(shortUrl, targetBlank, disclosure.rel)
        + QStringLiteral("<img src=\"") + src + QStringLiteral("\"");
    if (size) {
        tag += QStringLiteral(" width=\"") + size->width + QStringLiteral("\" height=\"") + size->height
            + QStringLiteral("\"");
    }
    // The ALT text is an attribute value: a quote or a "<" in the memo must not end or break the tag.
    return tag + QStringLiteral(" border=\"0\" alt=\"") + memo.toHtmlEscaped() + QStringLiteral("\"></a>");
}

} // namespace shared
