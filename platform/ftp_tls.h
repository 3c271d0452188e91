// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The certificate check of an FTPS connection, done by the program rather than libcurl so that a
// certificate the system does not trust can be shown to the user and pinned on their word. The
// check runs inside the TLS handshake: an untrusted server is left before the login is sent.

#include "platform/ftp_peer.h"

#include <curl/curl.h>
#include <string>

namespace net {

class CurlEasy;

struct TlsCheck
{
    // The host as typed (name or address); the certificate must be issued for it.
    std::string host;
    // A fingerprint the user accepted for this server; a certificate with it is trusted as is.
    std::string pinned;
    // Filled when the certificate was refused.
    FtpPeer refused;
};

// Sets the options that make every TLS handshake of easy go through check: certificates chain to
// the system's CAs (OpenSSL's default store) and name the host, or carry the pinned fingerprint.
void useTlsCheck(CurlEasy& easy, TlsCheck& check);

} // namespace net
