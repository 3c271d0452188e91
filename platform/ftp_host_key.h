// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The host key check of an SFTP connection against a known-hosts file of the program's own
// (OpenSSH's line form). A new or changed key ends the connection before the password is sent;
// the key is kept for the user's decision, and only their Yes adds it to the file.

#include "platform/ftp_peer.h"

#include <string>
#include <string_view>

namespace net {

class CurlEasy;

struct HostKeyCheck
{
    std::string knownHostsFile;
    // Filled when the key was new or did not match.
    FtpPeer refused;
};

void useHostKeyCheck(CurlEasy& easy, HostKeyCheck& check);

// The key's fingerprint as ssh shows it: "SHA256:" and the unpadded base64 of its SHA-256.
std::string sshFingerprint(std::string_view keyBlob);

// The known-hosts line for the key: "host" on port 22, else "[host]:port", then type and blob.
std::string knownHostsLine(const std::string& host, int port, const FtpPeer& key);

// Appends the line to the file (made with mode 0600 when missing). False when it cannot be written.
bool addKnownHost(const std::string& file, const std::string& line);

} // namespace net
