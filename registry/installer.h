// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The automatic installation: the server files written into a temporary folder, then put by FTP
// into the server's script folder, ".htaccess" first and then every ".php" file, in text mode.

#include "platform/ftp_session.h"

#include <QString>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace prompts {
class Prompts;
}

namespace registry {

// A folder or file of the temporary folder could not be made, written or removed. message() is the
// text for the user, with the path and the system's words; what() the same in UTF-8.
class FolderError final : public std::runtime_error
{
public:
    explicit FolderError(QString message)
        : std::runtime_error(message.toStdString())
        , m_message(std::move(message))
    { }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Removes the folder with everything in it: sub-folders first (by the same procedure), then the
// files, then the folder itself. Links are removed, never followed. Throws FolderError at the
// first entry that cannot be removed.
void DeleteDirTree(const QString& folder);

// Where and how the installer connects: the FTP options every FTP user of the program shares.
using InstallerSettings = net::FtpOptions;

struct InstallTarget
{
    QString ftpHost;
    QString ftpUser; // as typed
    QString ftpPassword; // as typed
    QString ftpPath; // "/" is appended when missing
    QString authPassword; // goes into "config.php", trimmed there
    net::FtpTransport transport = net::FtpTransport::Plain;
    bool shortAddresses = false; // goes into "config.php"
};

struct InstallHooks
{
    // Shows or hides the "FTP転送中" mark; shown before connecting, hidden at the end.
    std::function<void(bool transferring)> showTransferring;
    // Runs between two uploaded files, for the window's pending events.
    std::function<void()> betweenFiles;
    // The session of the installation while it runs (for a cancel from the window), then null.
    std::function<void(net::FtpSession*)> sessionOpen;
};

// install_proc: writes the server files into tmpFolder (made afresh, an old one removed first),
// uploads them and removes tmpFolder again whatever happened. Each failure is reported through
// prompts with its own message. True when every file was transferred. Throws FolderError when
// tmpFolder cannot be prepared or removed; tmpFolder is then removed as far as possible.
bool installServerFiles(const QString& tmpFolder, const InstallTarget& target,
    const InstallerSettings& settings, prompts::Prompts& prompts, const InstallHooks& hooks);

} // namespace registry
