// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/server/small_disk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace script_test {

namespace {

// Shared by fill() and free(), so that one removes exactly what the other wrote.
const char* const kFiller = ".filler";

} // namespace

SmallDisk::SmallDisk(fs::path dir, std::size_t bytes)
    : m_dir(std::move(dir))
{
    // Failure does not throw: the reason is kept and the object stays usable without a mount.
    if (::geteuid() != 0) {
        m_reason = "a small disk needs a tmpfs mount, which only root may make";
        return;
    }
    // Mode 0777 lets accounts other than root write to the new disk.
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", m_dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        m_reason = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
        return;
    }
    // Set only after the mount succeeded, so the destructor never detaches something this object
    // did not mount.
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // A lazy detach works even while files on the disk are still open, where a plain unmount would
    // report it busy.
    if (m_mounted)
        ::umount2(m_dir.c_str(), MNT_DETACH);
}

void SmallDisk::fill()
{
    const int fd = ::open((m_dir / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    const std::vector<char> block(4096, 'f');
    // Whole blocks first, then single bytes, until nothing more fits.
    for (std::size_t size = block.size(); size > 0; size = size > 1 ? size / 2 : 0) {
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) { }
    }
    ::close(fd);
}

void SmallDisk::free()
{
    std::error_code ignored;
    fs::remove(m_dir / kFiller, ignored);
}

void giveTo(const fs::path& dir, const std::string& user)
{
    const struct passwd* account = ::getpwnam(user.c_str());
    if (account == nullptr || ::geteuid() != 0)
        return;
    ::chown(dir.c_str(), account->pw_uid, account->pw_gid);
    // The iterator does not visit dir itself, hence the separate call above. lchown changes a
    // symbolic link rather than its target.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        ::lchown(entry.path().c_str(), account->pw_uid, account->pw_gid);
}

} // namespace script_test
