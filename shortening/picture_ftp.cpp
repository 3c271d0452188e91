// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/picture_ftp.h"

#include <filesystem>

namespace shortening {

// Carries out the steps of a picture upload on an FTP session and reduces the session's results to
// true or false. The session is held by reference and must outlive this object.
ClientPictureFtp::ClientPictureFtp(net::FtpSession& session, net::FtpTransport transport)
    : m_session(session)
    , m_transport(transport)
{ }

bool ClientPictureFtp::connect(const QString& host, const QString& user, const QString& password)
{
    return m_session.connect({ host, user, password, m_transport }).ok();
}

bool ClientPictureFtp::changeDir(const QString& path)
{
    return m_session.changeDir(path).ok();
}

bool ClientPictureFtp::makeDir(const QString& name)
{
    return m_session.makeDir(name).ok();
}

bool ClientPictureFtp::putBinary(const QString& localFile, const QString& remoteName)
{
    // Set before every upload, as a text-type transfer could translate line ends and damage the
    // picture.
    m_session.setType(net::FtpType::Binary);
    return m_session.putFile(remoteName, std::filesystem::path(localFile.toStdU16String())).ok();
}

void ClientPictureFtp::disconnect()
{
    m_session.disconnect();
}

} // namespace shortening
