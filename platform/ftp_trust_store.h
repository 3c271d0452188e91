// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// What the user accepted for the servers they use: FTPS certificates by fingerprint, one per
// host and port ("ftps-certificates", lines "host:port FINGERPRINT"), and SFTP host keys in a
// known-hosts file of the program's own ("known_hosts", OpenSSH's form). Both live in one
// per-user folder, never in the server list, so that a list copied elsewhere trusts nothing.

#include <QString>

#include <string>

namespace net {

class FtpTrustStore final
{
public:
    // folder empty: the per-user configuration folder of the program.
    explicit FtpTrustStore(QString folder = {});

    // The fingerprint accepted for host and port, empty when none.
    std::string pinnedCertificate(const std::string& host, int port) const;
    // Replaces the fingerprint of host and port. False when the file cannot be written.
    bool pinCertificate(const std::string& host, int port, const std::string& fingerprint) const;

    std::string knownHostsFile() const;

private:
    QString pinsFile() const;
    QString m_folder;
};

} // namespace net
