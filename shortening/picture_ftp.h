// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "platform/ftp_session.h"
#include "shortening/rules/pic_rules.h"

#include <QString>

#include <chrono>

namespace shortening {

// Where and how the image dialog connects: the FTP options every FTP user of the program shares.
using PictureFtpSettings = net::FtpOptions;

// The upload cannot be cancelled, so a dead connection must end on its own. Generous, as a
// picture may be large and the line slow.
inline constexpr std::chrono::seconds kPictureFtpTimeout { 60 };

// The upload steps over the image dialog's FTP session, by the server's transport. Names and
// paths go out as the session's transport wants them.
class ClientPictureFtp final : public PictureFtp
{
public:
    ClientPictureFtp(net::FtpSession& session, net::FtpTransport transport);

    bool connect(const QString& host, const QString& user, const QString& password) override;
    bool changeDir(const QString& path) override;
    bool makeDir(const QString& name) override;
    bool putBinary(const QString& localFile, const QString& remoteName) override;
    void disconnect() override;

private:
    net::FtpSession& m_session;
    net::FtpTransport m_transport;
};

} // namespace shortening
