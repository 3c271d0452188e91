// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Shared by the fuzz targets: cuts the fuzzer's bytes into the arguments of one helper, and a
// check that stops the run, so that a broken property counts as a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_rest(reinterpret_cast<const char*>(data), size)
    { }

    // One byte as a number, 0 when the input is used up.
    std::size_t number()
    {
        if (m_rest.empty())
            return 0;
        const auto value = static_cast<unsigned char>(m_rest.front());
        m_rest.remove_prefix(1);
        return value;
    }

    // The next length bytes, or all that is left.
    std::string take(std::size_t length)
    {
        const std::string_view piece = m_rest.substr(0, length);
        m_rest.remove_prefix(piece.size());
        return std::string(piece);
    }

    // A separate copy, so AddressSanitizer sees a read past its end.
    std::string rest() { return take(m_rest.size()); }

private:
    std::string_view m_rest;
};

inline void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace fuzz
