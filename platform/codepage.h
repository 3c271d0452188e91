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
    // The converted text; characters without a CP932 form are left out, so write it only when ok().
    std::string bytes;
    // Each character that has no CP932 form, once, in order of first appearance; empty when all
    // converted. Invalid UTF-8 shows up here as U+FFFD.
    QString unmappable;
    bool ok() const { return unmappable.isEmpty(); }
};

Cp932Result toCp932(const QString& text);
// Invalid CP932 sequences decode to U+FFFD so a damaged file still loads what it can.
QString fromCp932(std::string_view bytes);
// Strict form: nullopt when the bytes are not valid CP932.
std::optional<QString> fromCp932Strict(std::string_view bytes);

// As toCp932, on UTF-8 bytes; unmappable may be null when the caller only needs the bytes.
std::string utf8ToCp932Lossless(std::string_view utf8, QString* unmappable);
// Invalid sequences become U+FFFD, as in fromCp932.
std::string cp932ToUtf8(std::string_view bytes);

// EUC-JP with the Windows extensions (circled digits, Roman numerals); invalid sequences become U+FFFD.
QString fromEucJp(std::string_view bytes);

} // namespace codepage
