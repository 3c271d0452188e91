// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The ready-to-paste HTML built from a short URL. The memo goes in whole: as the anchor's text it
// is the user's own markup for the user's own page, as typed; as the ALT text it is escaped for an
// attribute value.

#include <QString>

#include <optional>

namespace shared {

struct PictureSize
{
    QString width; // the texts of the size boxes, as typed
    QString height;
};

// The rel attribute of an affiliate link, as search engines ask for paid links.
enum class LinkRel
{
    None,
    Nofollow,
    Sponsored,
    SponsoredNoopener,
};

// The advertising label put in front of a link, as the networks ask of publishers.
enum class AdLabel
{
    None,
    Pr,
    Kokoku,
    Own,
};

// How a tag discloses that it is an advertisement; both off gives the plain tags.
struct Disclosure
{
    LinkRel rel = LinkRel::None;
    AdLabel label = AdLabel::None;
    QString ownLabel; // the text of AdLabel::Own, as typed
};

// The attribute's value: "" for none.
QString relValue(LinkRel rel);
// The text put before the link: "[PR]", "[広告]", the own text plainly trimmed, or "" for none
// (an own text that is empty or blank is none too).
QString labelText(const Disclosure& disclosure);

QString anchorTag(
    const QString& shortUrl, const QString& memo, bool targetBlank, const Disclosure& disclosure = {});
// With an empty src this is the image tag of the shortening page; the image dialog fills src and
// adds the size when one is wanted.
QString imageTag(const QString& shortUrl, const QString& memo, bool targetBlank, const QString& src = {},
    const std::optional<PictureSize>& size = std::nullopt, const Disclosure& disclosure = {});

} // namespace shared
