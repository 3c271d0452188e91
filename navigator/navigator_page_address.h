// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>
#include <QUrl>

namespace navigator {

// What the address box loads for a typed text: the text, trimmed, as it is when it names its
// scheme ("http://…", "about:blank", "data:…"); else "https://" before it, as a browser does.
struct TypedAddress
{
    QUrl first;
    // "http://" before the text when first got "https://"; empty otherwise. Loaded when the
    // first address cannot be reached at all.
    QUrl fallback;
};

TypedAddress typedAddress(const QString& text);

} // namespace navigator
