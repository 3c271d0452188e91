// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/picture_ftp.h"

#include "platform/ftp.h"
#include "platform/ftp_text.h"

#include <filesystem>

namespace shortening {

ClientPictureFtp::ClientPictureFtp(net::FtpClient& client, int port)
    : m_client(client)
    , m_port(port)
{ }

bool ClientPictureFtp::connect(const QString& host, const QString& user, const QString& password)
{
    const net::FtpEndpoint endpoint = net::splitFtpHost(host.toStdString(), m_port);
    return m_client.connect(endpoint.host, endpoint.port, net::ftpBytes(user), net::ftpBytes(password)).ok();
}

bool ClientPictureFtp::changeDir(const QString& path)
{
    return m_client.changeDir(net::ftpBytes(path)).ok();
}

bool ClientPictureFtp::makeDir(const QString& name)
{
    return m_client.makeDir(net::ftpBytes(name)).ok();
}

bool ClientPictureFtp::putBinary(const QString& localFile, const QString& remoteName)
{
    m_client.setType(net::FtpType::Binary);
    return m_client.putFile(net::ftpBytes(remoteName), std::filesystem::path(localFile.toStdU16String()))
        .ok();
}

void ClientPictureFtp::disconnect()
{
    m_client.disconnect();
}

} // namespace shortening
