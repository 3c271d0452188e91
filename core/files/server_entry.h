// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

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

    bool operator==(const ServerEntry&) const = default;
};
