// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The rules of the server page and the registration dialog, apart from their widgets: moving a
// row, the CSV export, the checks of a registration in their order, and the values stored.

#include "core/files/file_result.h"
#include "core/files/server_entry.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace registry {

// Removes leading and trailing half-width (U+0020) and full-width (U+3000) spaces only; tabs and
// other control characters stay.
QString blankTrimmed(const QString& text);

enum class RowMove
{
    Up,
    Down
};

// Where the row at index ends up when "▲" or "▼" moves it in a list of count rows: a copy goes in
// one place above (up) or two places below (down) the row, the row itself goes out. A place
// before the first row or past the last one means the end of the list, so the first row moves
// up to the last place and the last row moving down stays where it is.
int positionAfterMove(int index, int count, RowMove move);

// The exported server list: one line per entry in the list file's form with both password fields
// empty, each line ended by CR LF; an empty list gives no bytes. nullopt with *error set when an
// entry cannot be written.
std::optional<std::string> exportBytes(const std::vector<ServerEntry>& entries, files::SaveResult* error);

// The seven boxes of the registration dialog as typed, and its auto-install tick.
struct RegistrationInput
{
    QString name;
    QString url;
    QString authPassword;
    QString ftpHost;
    QString ftpUser;
    QString ftpPassword;
    QString ftpPath;
    bool autoInstall = false;
    net::FtpTransport transport = net::FtpTransport::Plain;
    bool shortAddresses = false;
};

enum class InputBox
{
    Name,
    Url,
    AuthPassword,
    FtpHost,
    FtpUser,
    FtpPassword,
    FtpPath
};

struct Refusal
{
    QString message;
    // The box that gets the focus; none for a refusal that names no box.
    std::optional<InputBox> focus;
};

// The checks of "登　録" before anything is installed or stored, in their order: the name, "http"
// in the URL, the authentication password, the four FTP boxes when auto-install is ticked, then
// the name and the URL against every row but editedRow (-1 when registering); URLs are
// compared in the form of scriptUrlOf. The first failing
// check's refusal, or nothing when all pass.
std::optional<Refusal> registrationRefusal(
    const RegistrationInput& input, const std::vector<ServerEntry>& rows, int editedRow);

// The script URL as every operation uses it: trimmed, every "index.php" taken out and "/"
// appended when it does not end with one, since each request appends a script name to it.
QString scriptUrlOf(const QString& typed);

// The URL the operation check runs on: the one the operations will use (scriptUrlOf), so a
// check cannot pass by a redirect to the folder that the operations never follow.
QString urlToCheck(const RegistrationInput& input);

// The server as stored: the name without surrounding blanks, the URL as scriptUrlOf gives it,
// the other values trimmed.
ServerEntry entryToStore(const RegistrationInput& input);

// An edit that leaves a password box empty keeps the stored text of a password that could not
// be read (the box shows it empty); a typed password replaces it.
ServerEntry keepUnreadPasswords(ServerEntry stored, const ServerEntry& edited);

// The folder the installer changes to: the trimmed FTP path with "/" appended when it lacks one.
QString installFolder(const QString& ftpPath);

// The same script URL with "https://" for one that begins with "http://" (any letter case, blanks
// around dropped); else empty. The server check offers it when the scripts answer there too.
QString httpsVariant(const QString& scriptUrl);

} // namespace registry
