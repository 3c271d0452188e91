// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The local test host's three FTP transports, for tests that run once per transport: the port
// of each, the name of each for test names, and the trust a user would have given each server
// (the test CA as the system's, the SFTP host key as already accepted). Standard library only.

#include "platform/ftp_transport.h"
#include "tests/sandbox/sandbox_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

inline const std::vector<net::FtpTransport>& sandboxTransports()
{
    static const std::vector<net::FtpTransport> all { net::FtpTransport::Plain, net::FtpTransport::Ftps,
        net::FtpTransport::Sftp };
    return all;
}

inline std::string transportName(net::FtpTransport transport)
{
    switch (transport) {
    case net::FtpTransport::Plain:
        return "Ftp";
    case net::FtpTransport::Ftps:
        return "Ftps";
    case net::FtpTransport::Sftp:
        return "Sftp";
    }
    return "Unknown";
}

namespace net {
// How GoogleTest shows a transport in a test's name.
inline void PrintTo(FtpTransport transport, std::ostream* os)
{
    *os << transportName(transport);
}
} // namespace net

inline int sandboxPort(const SandboxEnv& env, net::FtpTransport transport)
{
    const char* key = transport == net::FtpTransport::Ftps ? "FTPS_PORT"
        : transport == net::FtpTransport::Sftp             ? "SFTP_PORT"
                                                           : "FTP_PORT";
    const auto found = env.values.find(key);
    return found == env.values.end() ? 0 : std::atoi(found->second.c_str());
}

// The test CA stands in for the system's CAs: OpenSSL's default store reads this variable.
inline void trustSandboxCa(const SandboxEnv& env)
{
    const auto found = env.values.find("TLS_CA");
    if (found != env.values.end())
        ::setenv("SSL_CERT_FILE", found->second.c_str(), 1);
}

// Writes the known-hosts file of trustFolder with the SFTP server's key, as a user who accepted
// it at the first contact has it. False when the host's key is not there.
inline bool acceptSandboxHostKey(const SandboxEnv& env, const std::string& trustFolder)
{
    const auto found = env.values.find("SFTP_HOST_KEY");
    if (found == env.values.end())
        return false;
    std::ifstream in(found->second);
    std::string type;
    std::string blob;
    if (!(in >> type >> blob))
        return false;
    std::filesystem::create_directories(trustFolder);
    std::ofstream out(trustFolder + "/known_hosts", std::ios::app);
    out << "[127.0.0.1]:" << sandboxPort(env, net::FtpTransport::Sftp) << ' ' << type << ' ' << blob << '\n';
    return static_cast<bool>(out);
}

// For test binaries that run once per transport (CTest passes LINTRAVO_FTP_TRANSPORT): the
// transport of this run, plain FTP when unset.
inline net::FtpTransport transportOfRun()
{
    const char* name = std::getenv("LINTRAVO_FTP_TRANSPORT");
    const std::string text = name ? name : "";
    if (text == "ftps")
        return net::FtpTransport::Ftps;
    if (text == "sftp")
        return net::FtpTransport::Sftp;
    return net::FtpTransport::Plain;
}
