// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// CP932 (Windows-31J) <-> UTF-8 <-> QString through iconv. A character without a CP932 form is
// reported to the caller, never silently replaced.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace codepage {

struct Cp932Result
{
    std::string bytes;
    // The characters that have no CP932 form, in order of appearance; empty when all converted.
    QString unmappable;
    bool ok() const { return unmappable.isEmpty(); }
};

Cp932Result toCp932(const QString& text);
// Invalid CP932 sequences decode to U+FFFD so a damaged file still loads what it can.
QString fromCp932(std::string_view bytes);
// Strict form: nullopt when the bytes are not valid CP932.
std::optional<QString> fromCp932Strict(std::string_view bytes);

std::string utf8ToCp932Lossless(std::string_view utf8, QString* unmappable);
std::string cp932ToUtf8(std::string_view bytes);

QString fromEucJp(std::string_view bytes);

} // namespace codepage
