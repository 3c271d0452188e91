// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/picture_ftp.h"

#include "platform/ftp.h"

#include <filesystem>

namespace shortening {

ClientPictureFtp::ClientPictureFtp(net::FtpClient& client, int port)
    : m_client(client)
    , m_port(port)
{ }

bool ClientPictureFtp::connect(const QString& host, const QString& user, const QString& password)
{
    const net::FtpEndpoint endpoint = net::splitFtpHost(host.toStdString(), m_port);
    return m_client.connect(endpoint.host, endpoint.port, user.toStdString(), password.toStdString()).ok();
}

bool ClientPictureFtp::changeDir(const QString& path)
{
    return m_client.changeDir(path.toStdString()).ok();
}

bool ClientPictureFtp::makeDir(const QString& name)
{
    return m_client.makeDir(name.toStdString()).ok();
}

bool ClientPictureFtp::putBinary(const QString& localFile, const QString& remoteName)
{
    m_client.setType(net::FtpType::Binary);
    return m_client.putFile(remoteName.toStdString(), std::filesystem::path(localFile.toStdU16String())).ok();
}

void ClientPictureFtp::disconnect()
{
    m_client.disconnect();
}

} // namespace shortening
