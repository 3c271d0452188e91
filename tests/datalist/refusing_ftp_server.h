// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A second FTP server over the local test host's root, as some hosts behave: it refuses to rename
// a file onto an existing one (RNTO answers 553). And the process helpers of the tests that
// start it or kill an upload.

#include "tests/sandbox/sandbox_env.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test_ftp {

// Starts the program args[0] with the arguments; 0 when it cannot be started.
pid_t spawn(const std::vector<std::string>& args);
// Waits for the process to end; its wait status.
int waitFor(pid_t pid);

class RefusingFtpServer final
{
public:
    // The server's files (password, port, log) go into folder.
    RefusingFtpServer(const SandboxEnv& env, const std::filesystem::path& folder);
    ~RefusingFtpServer();
    RefusingFtpServer(const RefusingFtpServer&) = delete;
    RefusingFtpServer& operator=(const RefusingFtpServer&) = delete;

    // 0 when the server did not start.
    int port() const { return m_port; }

private:
    pid_t m_pid = 0;
    int m_port = 0;
};

} // namespace test_ftp
