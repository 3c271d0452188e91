// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Helpers for pages and names: EUC-JP conversion, double-byte search and copy, values cut out of
// HTML source, entity decoding, file-name cleaning. Same conventions as text_helpers.h.

#include <string>
#include <string_view>

namespace text {

// JIS X 0208 row and column (high bit cleared) to the two Shift-JIS bytes.
std::string JisToSjisPair(unsigned char row, unsigned char column);
std::string EucToSjis(std::string_view text);

// Character index (1-based) of the first whole-character match of needle, 0 when absent.
std::size_t DbcsPos(std::string_view needle, std::string_view text);
// The characters first <= j < first + count, double-byte characters counted as one.
std::string DbcsCopy(std::string_view text, std::size_t first, std::size_t count);
// Removes every whole-character occurrence of character, so a double-byte character is never
// matched across the boundary of two others.
std::string DbcsRemoveAll(std::string_view text, std::string_view character);

std::string ExtractAfter(std::string_view text, std::string_view marker, std::string_view stop1,
    std::string_view stop2 = {}, std::string_view stop3 = {});
std::string ExtractBetween(std::string_view text, std::string_view start, std::string_view end);
std::string HtmlDecode(std::string_view text);
// The value attribute of the tag in which key occurs, entity-decoded.
std::string AttrValue(std::string_view html, std::string_view key);
std::string TextareaContent(std::string_view html, std::string_view key);

// Replaces the characters a file name cannot hold by full-width ones; second bytes stay.
std::string SafeFileName(std::string_view text);

} // namespace text
