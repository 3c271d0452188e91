// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "platform/ftp_transport.h"

#include <QString>

#include <string>

// One registered shortening server: a row of LvItiran and a line of "data/server.lst". The
// fields in file and column order; passwords are plain here and protected only in the file.
struct ServerEntry
{
    QString name; // "サーバー名"
    QString scriptUrl; // "PHP設置URL": the script folder, normally ending with "/"
    QString authPassword; // "認証用パスワード"
    QString ftpHost; // "FTPホスト"
    QString ftpUser; // "FTPユーザー"
    QString ftpPassword; // "FTPパスワード"
    QString ftpPath; // "FTP転送PATH"

    // What this run could not read is kept as it was stored, so that nothing is lost by a save.
    // A protected password that does not decrypt (the key file is missing or another one): its
    // stored text, written back unchanged while the password above stays empty.
    QString sealedAuthPassword = {};
    QString sealedFtpPassword = {};
    // A line of the file that is damaged (not CP932, a zero byte): its bytes, written back
    // unchanged while the fields above are still the ones read from it.
    std::string damagedLine = {};
    // How the FTP values are used. Not a field of the list file, whose lines stay as they are:
    // kept beside it (core/files/server_transport.h); a server without an entry there is plain FTP.
    net::FtpTransport transport = net::FtpTransport::Plain;
    // Whether its scripts store visitors' addresses cut to their network. Kept beside the list
    // too (core/files/server_privacy.h); a server registered before the setting has it off.
    bool shortAddresses = false;

    bool operator==(const ServerEntry&) const = default;
};
