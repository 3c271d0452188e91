// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Replaces a site's data list by FTP the way the data page does, so that a test can kill it at
// any moment: ftp_store_tool HOST:PORT USER PASSWORD FTP_PATH LOCAL_FILE. Exit 0 when the list
// was replaced.

#include "core/files/server_entry.h"
#include "datalist/data_list_ftp.h"
#include "platform/recording_prompts.h"

#include <QString>

#include <optional>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 6)
        return 2;
    ServerEntry server;
    server.ftpHost = QString::fromLocal8Bit(argv[1]);
    server.ftpUser = QString::fromLocal8Bit(argv[2]);
    server.ftpPassword = QString::fromLocal8Bit(argv[3]);
    server.ftpPath = QString::fromLocal8Bit(argv[4]);
    const QString localFile = QString::fromLocal8Bit(argv[5]);

    // Plain FTP asks nothing; a question would be refused.
    prompts::RecordingPrompts prompts;
    datalist::DataListFtp ftp(datalist::DataListFtpSettings {}, prompts);
    if (ftp.open(server) != datalist::FtpStep::Done)
        return 1;
    const std::optional<std::string> current = ftp.current();
    if (!current)
        return 1;
    return ftp.replace(localFile, *current) == datalist::DataListFtp::Replace::Done ? 0 : 1;
}
