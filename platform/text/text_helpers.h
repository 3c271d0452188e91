// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Free functions on CP932 byte strings. Positions and lengths are 1-based byte counts unless a
// function says it counts characters; absence is position 0 or the empty text.

#include <stdexcept>
#include <string>
#include <string_view>

namespace text {

// Raised by IsTrailByte for a position outside the text; what() is "Illegal Index".
class IllegalIndex final : public std::out_of_range
{
public:
    IllegalIndex()
        : std::out_of_range("Illegal Index")
    { }
};

bool IsLeadByte(unsigned char byte);

// True when the byte at 1-based position i is the second byte of a double-byte character.
bool IsTrailByte(std::string_view text, std::size_t i);

// Removes leading and trailing bytes 0 to 32; the trim used throughout the program.
std::string PlainTrim(std::string_view text);

// Remove half-width spaces and full-width spaces (0x81 0x40) only.
std::string DbcsTrimLeft(std::string_view text);
std::string DbcsTrimRight(std::string_view text);
std::string DbcsTrim(std::string_view text);

// n-th field (1-based) of one CSV line as the program's writers produce it.
std::string CsvField(std::string_view line, int n);
// n-th tab-separated field (1-based).
std::string TabField(std::string_view line, int n);

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// The form encoding of every posted value, on the bytes as they are.
std::string UrlEncode(std::string_view text);

// Repeating-key XOR; applying it twice with the same key gives the input back. key is never empty.
std::string XorText(std::string_view text, std::string_view key);

// GetIEVersion reads the platform's registry and lives in platform/ie_version.h; WaitMs needs the
// event loop and lives in core/wait.h.

} // namespace text
