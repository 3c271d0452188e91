// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/navigator_page_address.h"

#include <QRegularExpression>

namespace navigator {

namespace {

bool namesScheme(const QString& text)
{
    // "scheme://…", or one of the schemes written without slashes. "host:8080/…" has a colon
    // too, so a colon alone does not make a scheme.
    static const QRegularExpression withSlashes(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    static const QRegularExpression withoutSlashes(
        QStringLiteral("^(about|data|javascript|mailto|view-source|blob):"),
        QRegularExpression::CaseInsensitiveOption);
    return withSlashes.match(text).hasMatch() || withoutSlashes.match(text).hasMatch();
}

} // namespace

TypedAddress typedAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || namesScheme(trimmed))
        return { QUrl(trimmed), QUrl() };
    return { QUrl(QStringLiteral("https://") + trimmed), QUrl(QStringLiteral("http://") + trimmed) };
}

} // namespace navigator
