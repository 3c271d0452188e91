// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/datalist/refusing_ftp_server.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Runs a Python FTP server as a child process for as long as the object lives. The constructor
// writes the password file, starts the server and polls for the port file; the destructor ends the
// process and waits for it.
extern char** environ;

namespace fs = std::filesystem;

namespace test_ftp {

pid_t spawn(const std::vector<std::string>& args)
{
    // The pointers borrow the strings in args, which outlive the call; the array must end in a
    // null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return 0;
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

RefusingFtpServer::RefusingFtpServer(const SandboxEnv& env, const fs::path& folder)
{
    fs::create_directories(folder);
    const fs::path secret = folder / "secret";
    std::ofstream(secret, std::ios::trunc) << env.ftpPassword << "\n";
    const fs::path portFile = folder / "port";
    // A port left by an earlier run would otherwise be taken for the new server's.
    fs::remove(portFile);
    m_pid = spawn({ "/usr/bin/python3", LINTRAVO_FTPD_PY, "--root", env.ftpRoot, "--user", env.ftpUser,
        "--password-file", secret.string(), "--port-file", portFile.string(), "--log-file",
        (folder / "log").string(), "--refuse-rename-over" });
    // The server writes its port once it listens.
    for (int i = 0; i < 400 && m_pid != 0 && m_port == 0; ++i) {
        std::ifstream in(portFile);
        if (!(in >> m_port))
            m_port = 0;
        // 400 tries of 25 ms give up after about 10 seconds, leaving port() at 0.
        if (m_port == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

RefusingFtpServer::~RefusingFtpServer()
{
    if (m_pid != 0) {
        ::kill(m_pid, SIGTERM);
        // Collects the ended child, so no zombie process remains.
        waitFor(m_pid);
    }
}

} // namespace test_ftp
