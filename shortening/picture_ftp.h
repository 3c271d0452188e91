// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "shortening/rules/pic_rules.h"

#include <QString>

#include <chrono>

namespace net {
class FtpClient;
}

namespace shortening {

// Where and how the image dialog connects. The port is the one the FTP host box names
// ("host:2121"), else this default.
struct PictureFtpSettings
{
    int ftpPort = 21;
    // The upload cannot be cancelled, so a dead connection must end on its own: no reply or data
    // for this long ends a step as failed. Generous, as a picture may be large and the line slow.
    std::chrono::seconds ftpTimeout { 60 };
};

// The upload steps over the image dialog's own FTP client. Names and paths go out as UTF-8, as
// everything on the server is.
class ClientPictureFtp final : public PictureFtp
{
public:
    ClientPictureFtp(net::FtpClient& client, int port);

    bool connect(const QString& host, const QString& user, const QString& password) override;
    bool changeDir(const QString& path) override;
    bool makeDir(const QString& name) override;
    bool putBinary(const QString& localFile, const QString& remoteName) override;
    void disconnect() override;

private:
    net::FtpClient& m_client;
    int m_port;
};

} // namespace shortening
