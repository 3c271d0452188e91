// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// How a server's FTP values are used on the wire. Plain FTP sends the password in clear and is
// only used when a server is registered that way on purpose.

namespace net {

enum class FtpTransport
{
    Plain, // FTP, nothing encrypted
    Ftps, // explicit TLS (AUTH TLS) on the FTP port, data channel protected; never downgraded
    Sftp, // the SSH file transfer protocol, host key checked against the program's known hosts
};

// The port a host box without one means.
constexpr int standardPort(FtpTransport transport)
{
    return transport == FtpTransport::Sftp ? 22 : 21;
}

} // namespace net
