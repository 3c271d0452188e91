// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// What an FTPS or SFTP server showed of itself when the program could not trust it on its own:
// the certificate that did not verify, or the SSH host key that is new or changed.

#include <string>

namespace net {

struct FtpPeer
{
    enum class Kind
    {
        None,
        Certificate, // verification against the system's CAs failed (name or issuer)
        NewHostKey, // the host is not in the known hosts
        ChangedHostKey, // the known hosts name another key for this host
    };
    Kind kind = Kind::None;
    // The SHA-256 fingerprint: of the DER certificate as colon-separated upper-case hex; of an SSH
    // key as "SHA256:" and unpadded base64, the form ssh and other programs show.
    std::string fingerprint;
    // Certificate: one-line subject and issuer, validity as OpenSSL prints it; why it failed.
    std::string subject;
    std::string issuer;
    std::string notBefore;
    std::string notAfter;
    std::string reason;
    // Host key: its type name ("ssh-ed25519") and the base64 blob, as a known-hosts line holds them.
    std::string keyType;
    std::string keyBase64;
};

} // namespace net
