// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A file the user cannot read, also where the tests run as root (as on CI), which reads any file.
// While an object of this class lives, the calling thread obeys file permissions: the two
// capabilities that let root pass them leave its effective set. They stay permitted, so the
// destructor takes them back. Capabilities belong to a thread, so only work done on this thread
// (or on threads it starts meanwhile) meets the permissions.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class FilePermissionsObeyed
{
public:
    FilePermissionsObeyed()
    {
        if (!read(m_before))
            return;
        __user_cap_data_struct lowered[2] = { m_before[0], m_before[1] };
        lowered[0].effective &= ~(bit(CAP_DAC_OVERRIDE) | bit(CAP_DAC_READ_SEARCH));
        m_ok = write(lowered);
    }

    ~FilePermissionsObeyed()
    {
        if (m_ok)
            write(m_before);
    }

    FilePermissionsObeyed(const FilePermissionsObeyed&) = delete;
    FilePermissionsObeyed& operator=(const FilePermissionsObeyed&) = delete;

    // False when the capabilities could not be changed: the permissions may not hold then.
    bool ok() const { return m_ok; }

private:
    static __u32 bit(int capability) { return __u32 { 1 } << capability; }

    static bool read(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return ::syscall(SYS_capget, &header, data) == 0;
    }

    static bool write(__user_cap_data_struct (&data)[2])
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct m_before[2] {};
    bool m_ok = false;
};
