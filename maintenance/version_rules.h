// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

namespace maintenance {

// The program's own version number (150 for 1.50), set once by the build.
int ownVersion();
// "Ver 1.50", the text of lblVer.
QString versionLabel();

// The number the version list publishes: its first line read as a decimal integer; 0 when the
// list has no line or the line is no such number ("1.51", "v151", "").
int publishedVersion(std::string_view versionList);
bool isNewerVersion(int published);

// The update server's base address as the setting holds it, without trailing slashes, or empty
// when it is no https address (then nothing is requested): the version list decides whether
// the updater starts, so it must come from the server itself.
QString updateServerBase(const QString& setting);
QString usageLogAddress(const QString& base);
QString versionListAddress(const QString& base);
QString updateFolderAddress(const QString& base);

// How the updater is started: the program, its two arguments and the folder it starts in.
struct UpdaterCommand
{
    QString program;
    QStringList arguments;
    QString workingFolder;
    bool operator==(const UpdaterCommand&) const = default;
};

// The updater "quorvel" (".exe" on Windows) in the working folder, given the update folder
// address and the program's own path. The own path is written relative to the working folder
// ("./lintravo") when the program lies there, which is where the updater expects it.
UpdaterCommand updaterCommand(
    const QString& workingFolder, const QString& updateFolder, const QString& ownPath);
QString updaterFileName();

} // namespace maintenance
