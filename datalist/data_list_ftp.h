// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The data list's FTP transfer: the selected server's FTP values checked, then connect, enter the
// FTP path, and get or put "datalist.php" in ASCII type. Each step reports its own failure, so that
// the data page chooses the message.

#include "core/files/server_entry.h"
#include "platform/ftp_session.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace prompts {
class Prompts;
}

namespace datalist {

// The FTP options every FTP user of the program shares.
using DataListFtpSettings = net::FtpOptions;

enum class FtpStep
{
    Done,
    MissingInfo, // an FTP value is empty after trimming (the password included)
    Connect, // connect or login failed
    Directory, // the FTP path cannot be entered
    Transfer, // the get or put of the data list failed
};

class DataListFtp final
{
public:
    // prompts asks about a certificate or host key the program does not trust on its own.
    DataListFtp(const DataListFtpSettings& settings, prompts::Prompts& prompts);
    ~DataListFtp();
    DataListFtp(const DataListFtp&) = delete;
    DataListFtp& operator=(const DataListFtp&) = delete;

    // Checks the FTP values, connects, logs in and enters the FTP path; ASCII type from then on.
    FtpStep open(const ServerEntry& server);
    // "datalist.php" into the local file, replacing it; a server that has none yet (550, and the
    // folder's listing lacks it) gives an empty file.
    FtpStep download(const QString& localFile);
    // The current "datalist.php" as text; an empty text when the server has none yet (550), nothing
    // when it cannot be read.
    std::optional<std::string> current();
    enum class Replace
    {
        Done,
        Changed, // the list no longer reads as expected: nothing replaced
        Failed, // nothing replaced, or the old list put back
    };
    // The local file stored under a temporary name of its own beside the list and, when the list still
    // reads as expected (the text current() gave), renamed over it: readers see the old list or
    // the new one, whole, even when the transfer breaks off or the program is killed. On a host
    // that will not rename over an existing file the old list steps aside first and comes back
    // if the new one cannot take its place (current() also brings it back after a kill there).
    Replace replace(const QString& localFile, const std::string& expected);
    // Errors ignored.
    void close();

    // The file the transfers after this one are of: "datalist.php" until another is named, such as
    // the rules file beside it, which is replaced with the same care.
    void setRemoteFile(const QString& name) { m_file = name; }

    // The trimmed FTP path of the last open, for the message of a failed folder change.
    const QString& path() const { return m_path; }

private:
    // After a 550 for the list: true when the folder's listing shows no such file, so the list is
    // really absent rather than unreadable.
    bool absent();
    // The list stepped aside by a replace that was cut short, renamed back; true when it was.
    bool putBackPrevious();

    DataListFtpSettings m_settings;
    prompts::Prompts& m_prompts;
    std::unique_ptr<net::FtpSession> m_ftp;
    QString m_path;
    QString m_file = QStringLiteral("datalist.php");
};

} // namespace datalist
