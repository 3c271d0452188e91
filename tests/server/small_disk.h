// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A small disk of its own for a test's folder: a tmpfs mounted over it, to see what the
// scripts do when the disk runs full. Only root may mount; others get a reason to skip.

#include <cstddef>
#include <filesystem>
#include <string>

namespace script_test {

class SmallDisk final
{
public:
    // Mounts `bytes` of tmpfs over `dir`, which then looks empty, writable by everyone.
    SmallDisk(std::filesystem::path dir, std::size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // Why there is no small disk, when there is none.
    const std::string& reason() const { return m_reason; }

    // Takes every free byte with a file of its own; free() gives them back.
    void fill();
    void free();

private:
    std::filesystem::path m_dir;
    bool m_mounted = false;
    std::string m_reason;
};

// Hands every file and folder below `dir` to `user`, as if that user had made them.
void giveTo(const std::filesystem::path& dir, const std::string& user);

} // namespace script_test
