// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "registry/installer.h"

#include "platform/ftp_messages.h"
#include "platform/ftp_session.h"
#include "platform/prompts.h"
#include "registry/install_folder.h"
#include "registry/messages.h"
#include "registry/server_rules.h"
#include "server/templates/server_templates.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace registry {

namespace {

namespace fs = std::filesystem;

// Installs the server files by way of a temporary folder. installServerFiles clears and makes that
// folder, writes the files into it, lets Transfer send them over one FTP session, and then deletes
// the folder, on the normal path and in the catch alike. Trouble with local folders and files
// travels as FolderError, while a failed connection or upload ends as false, with a message
// through prompts where one is due. The hooks keep the window informed; they may be empty and are
// tested before each call.
fs::path toPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString shown(const fs::path& path)
{
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(path.string())));
}

QString systemWords(const std::error_code& error)
{
    return QString::fromLocal8Bit(QByteArray::fromStdString(error.message()));
}

// Both values go in with one arg call: with two chained calls, a "%2" in the path would be taken
// for the place of the reason.
[[noreturn]] void fail(QStringView what, const fs::path& path, const std::error_code& error)
{
    throw FolderError(what.toString().arg(shown(path), systemWords(error)));
}

void deleteTree(const fs::path& folder)
{
    std::error_code error;
    // A link in place of the folder goes as a link: what it points to is not ours to empty.
    if (fs::is_symlink(fs::symlink_status(folder, error))) {
        if (!fs::remove(folder, error))
            fail(msg::folderNotRemoved, folder, error);
        return;
    }
    // Entries are collected before anything is deleted, so these removals do not change the folder
    // under the iterator.
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    fs::directory_iterator entries(folder, error);
    if (error)
        fail(msg::folderNotRemoved, folder, error);
    for (const fs::directory_entry& entry : entries) {
        // symlink_status: a link to a folder is removed as a link, its target stays.
        if (fs::is_directory(entry.symlink_status(error)))
            folders.push_back(entry.path());
        else
            files.push_back(entry.path());
    }
    for (const fs::path& sub : folders)
        deleteTree(sub);
    for (const fs::path& file : files) {
        // remove gives false without an error when the file is already gone, which counts as done
        // here.
        if (!fs::remove(file, error) && error)
            fail(msg::fileNotRemoved, file, error);
    }
    if (!fs::remove(folder, error) && error)
        fail(msg::folderNotRemoved, folder, error);
}

void writeServerFiles(const QString& tmpFolder, const QString& authPassword, bool shortAddresses)
{
    for (const QString& name : server_templates::installOrder()) {
        const QString path = QDir(tmpFolder).filePath(name);
        // QSaveFile writes to a temporary file that gets the final name only at commit. The ||
        // chain fixes the order: open, restrict the permissions, write, commit; the first step
        // that fails skips the rest and throws.
        QSaveFile file(path);
        // config.php carries the password: no other user reads it while it waits for the upload.
        if (!file.open(QIODevice::WriteOnly)
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || file.write(server_templates::installableFile(name, authPassword, shortAddresses)) < 0 || !file.commit())
            throw FolderError(
                msg::fileNotWritten.toString().arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

// The ".php" files of the folder in name order, the order a Windows folder listing gives.
QStringList phpFiles(const QString& tmpFolder)
{
    QDir folder(tmpFolder);
    // The name filter ignores case by default and would also let in "A.PHP"; the case-sensitive
    // endsWith below drops it.
    QStringList names = folder.entryList({ QStringLiteral("*.php") }, QDir::Files | QDir::Hidden, QDir::Name);
    names.erase(std::remove_if(names.begin(), names.end(),
                    [](const QString& name) { return !name.endsWith(QStringLiteral(".php")); }),
        names.end());
    return names;
}

// Holds only references, so it must not outlive the objects it was built from; installServerFiles
// uses it as a temporary.
struct Transfer
{
    const InstallTarget& target;
    const InstallerSettings& settings;
    const QString& tmpFolder;
    prompts::Prompts& prompts;
    const InstallHooks& hooks;

    bool run(net::FtpSession& ftp) const
    {
        const net::FtpResult connected
            = ftp.connect({ target.ftpHost, target.ftpUser, target.ftpPassword, target.transport });
        if (!connected.ok()) {
            if (const QString said = net::msg::ftpConnectFailedBecause(connected.failure); !said.isEmpty())
                prompts.message(said);
            return false;
        }
        // enterInstallFolder gives its own messages, so none follows here. The uploads send bare
        // file names and rely on the session standing in this folder.
        if (!enterInstallFolder(ftp, installFolder(target.ftpPath), prompts))
            return false;
        ftp.setType(net::FtpType::Ascii);

        const QString htaccess = QStringLiteral(".htaccess");
        // ".htaccess" does not match "*.php", so it is sent by itself; if it fails, no script is
        // sent.
        if (const net::FtpFailure failure = upload(ftp, htaccess); failure != net::FtpFailure::None) {
            if (failure != net::FtpFailure::Cancelled)
                prompts.message(net::msg::ftpTransferFailed(htaccess));
            return false;
        }

        bool allSent = true;
        const QStringList names = phpFiles(tmpFolder);
        // With three files, a failure at i = 0 is reported and i = 1 is still tried; a failure
        // there ends the loop and the third stays unsent.
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (hooks.betweenFiles)
                hooks.betweenFiles();
            const net::FtpFailure failure = upload(ftp, names[i]);
            if (failure == net::FtpFailure::None)
                continue;
            // A stop by the user is no failure to report, and nothing more goes.
            if (failure == net::FtpFailure::Cancelled)
                return false;
            prompts.message(net::msg::ftpTransferFailed(names[i]));
            allSent = false;
            // Only a failure of the first file lets the others follow.
            if (i > 0)
                break;
        }
        return allSent;
    }

    net::FtpFailure upload(net::FtpSession& ftp, const QString& name) const
    {
        const fs::path local = toPath(QDir(tmpFolder).filePath(name));
        return ftp.putFile(name, local).failure;
    }
};

} // namespace

void DeleteDirTree(const QString& folder)
{
    deleteTree(toPath(folder));
}

bool installServerFiles(const QString& tmpFolder, const InstallTarget& target,
    const InstallerSettings& settings, prompts::Prompts& prompts, const InstallHooks& hooks)
{
    // A "tmp" that is a link (to a folder or to nothing) is removed as a link.
    if (QFileInfo(tmpFolder).isDir() || QFileInfo(tmpFolder).isSymLink())
        DeleteDirTree(tmpFolder);
    std::error_code error;
    // create_directory gives false without an error when a folder is already there; file_exists
    // then supplies the reason. This stands before the try, so the catch does not delete a folder
    // that this call did not make.
    if (!fs::create_directory(toPath(tmpFolder), error))
        fail(msg::folderNotMade, toPath(tmpFolder),
            error ? error : std::make_error_code(std::errc::file_exists));

    bool installed = false;
    try {
        writeServerFiles(tmpFolder, target.authPassword, target.shortAddresses);
        if (hooks.showTransferring)
            hooks.showTransferring(true);
        net::FtpSession ftp(settings, prompts);
        if (hooks.sessionOpen)
            hooks.sessionOpen(&ftp);
        installed = Transfer { target, settings, tmpFolder, prompts, hooks }.run(ftp);
        // Withdrawn before disconnect, so the window is not left with a session that is closing.
        // The catch may send null again, or before any session was announced, so the receiver has
        // to accept that.
        if (hooks.sessionOpen)
            hooks.sessionOpen(nullptr);
        ftp.disconnect();
    } catch (...) {
        if (hooks.sessionOpen)
            hooks.sessionOpen(nullptr);
        if (hooks.showTransferring)
            hooks.showTransferring(false);
        try {
            DeleteDirTree(tmpFolder);
        } catch (const FolderError&) {
            // The first error is the one the user needs to see.
        }
        throw;
    }
    if (hooks.showTransferring)
        hooks.showTransferring(false);
    // Stands outside the try: a FolderError here reaches the caller in place of the result, even
    // when every file was sent.
    DeleteDirTree(tmpFolder);
    return installed;
}

} // namespace registry
