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

QString anchorTag(const QString& shortUrl, const QString& memo, bool targetBlank);
// With an empty src this is the image tag of the shortening page; the image dialog fills src and
// adds the size when one is wanted.
QString imageTag(const QString& shortUrl, const QString& memo, bool targetBlank, const QString& src = {},
    const std::optional<PictureSize>& size = std::nullopt);

} // namespace shared
