// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// For window tests whose FTP goes through the program's per-user trust: the trust a user would
// have given the test host's servers, in the run's own per-user folder (tests/support isolates it).

#include "platform/ftp_trust_store.h"
#include "tests/sandbox/sandbox_ftp.h"

#include <QFileInfo>

// The test CA as the system's, and the SFTP host key as accepted once. False when the key is missing.
inline bool trustSandboxForThisUser(const SandboxEnv& env)
{
    trustSandboxCa(env);
    const std::string knownHosts = net::FtpTrustStore().knownHostsFile();
    if (QFileInfo::exists(QString::fromStdString(knownHosts)))
        return true;
    return acceptSandboxHostKey(
        env, QFileInfo(QString::fromStdString(knownHosts)).absolutePath().toStdString());
}
