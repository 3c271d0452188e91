// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "maintenance/version_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <charconv>

#ifndef LINTRAVO_VERSION_NUMBER
#error "LINTRAVO_VERSION_NUMBER is set by the build"
#endif

namespace maintenance {

// Pure helpers behind the version check: they turn the build's version number into the label text,
// read the number a downloaded list publishes, and put together the addresses and the updater's
// command. Nothing here makes a request or starts a process. The address builders only append to
// what they are given, so they need the non-empty result of updateServerBase, which has no
// trailing slash.
int ownVersion()
{
    return LINTRAVO_VERSION_NUMBER;
}

QString versionLabel()
{
    // The last two digits are padded with a zero, so 105 gives "Ver 1.05" and not "Ver 1.5".
    return QStringLiteral("Ver %1.%2")
        .arg(ownVersion() / 100)
        .arg(ownVersion() % 100, 2, 10, QLatin1Char('0'));
}

int publishedVersion(std::string_view versionList)
{
    // Without a line break this is npos, and substr then takes the whole text.
    const std::size_t end = versionList.find_first_of("\r\n");
    std::string_view line = versionList.substr(0, end);
    // Blanks around the number do not make it another number.
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    // from_chars accepts a minus sign but no plus sign, so a single plus is dropped first.
    if (!line.empty() && line.front() == '+')
        line.remove_prefix(1);
    int value = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    // The number must fill the line: "1.51" stops at the dot and gives 0, as does a value too
    // large for int.
    if (line.empty() || error != std::errc() || rest != line.data() + line.size())
        return 0;
    return value;
}

bool isNewerVersion(int published)
{
    return published > ownVersion();
}

QString updateServerBase(const QString& setting)
{
    QString base = setting.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.scheme() != QLatin1String("https"))
        return {};
    return base;
}

QString usageLogAddress(const QString& base)
{
    return base + QStringLiteral("/hozon/uselog.php");
}

QString versionListAddress(const QString& base)
{
    return base + QStringLiteral("/up/uplist.html");
}

QString updateFolderAddress(const QString& base)
{
    return base + QStringLiteral("/up/");
}

QString updaterFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("quorvel.exe");
#else
    return QStringLiteral("quorvel");
#endif
}

UpdaterCommand updaterCommand(
    const QString& workingFolder, const QString& updateFolder, const QString& ownPath)
{
    const QDir folder(workingFolder);
    const QFileInfo own(ownPath);
    // With the working folder /opt/a, /opt/a/lintravo becomes "./lintravo"; with /opt/b it stays
    // the full path.
    const QString ownArgument = QFileInfo(own.absolutePath()) == QFileInfo(folder.absolutePath())
        ? QDir::toNativeSeparators(QStringLiteral("./") + own.fileName())
        : QDir::toNativeSeparators(own.absoluteFilePath());
    return { folder.absoluteFilePath(updaterFileName()), { updateFolder, ownArgument },
        folder.absolutePath() };
}

} // namespace maintenance
