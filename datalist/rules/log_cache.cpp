// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/log_cache.h"

#include "datalist/rules/access_count_rules.h"
#include "platform/private_folder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace datalist {

// Keeps fetched logs as files below a root folder, with a subfolder for each script URL. The
// object holds only paths and the bound, so each call works on the files as they are on disk.
// Reading, writing and removing check the short string first, because it becomes the file name.
// trim covers the whole root and is not run by store or append, so the caller has to call it to
// keep the bound.
QString LogCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/vomra/logs");
}

// The name is the first 32 hex digits of the hash, so script URLs that differ in one character get
// separate folders.
LogCache::LogCache(const QString& scriptUrl, QString folder, std::int64_t maxBytes)
    : m_root(folder.isEmpty() ? defaultFolder() : std::move(folder))
    , m_maxBytes(maxBytes)
{
    // A folder name for any script URL: its hash.
    m_folder = m_root + u'/'
        + QString::fromLatin1(
            QCryptographicHash::hash(scriptUrl.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

QString LogCache::path(const std::string& shortString) const
{
    return m_folder + u'/' + QString::fromStdString(shortString) + QStringLiteral(".log");
}

std::string LogCache::bytes(const std::string& shortString) const
{
    if (!isShortString(shortString))
        return {};
    QFile file(path(shortString));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

bool LogCache::write(const std::string& shortString, std::string_view bytes, bool append)
{
    if (!isShortString(shortString) || !files::makePrivateFolder(m_folder))
        return false;
    QFile file(path(shortString));
    // The permissions are set before the first byte goes in. flush brings out a buffered write
    // error while it can still make the result false.
    const bool ok = file.open(append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate)
        && file.setPermissions(files::kOwnerOnlyFile)
        && file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size())
        && file.flush();
    // Closed before the removal, since Windows does not delete an open file.
    file.close();
    // Half a log would count wrong the next time: nothing is better.
    if (!ok)
        QFile::remove(path(shortString));
    return ok;
}

bool LogCache::store(const std::string& shortString, std::string_view bytes)
{
    return write(shortString, bytes, false);
}

// A failed append also removes the part held before, so the log must then be fetched from byte 0.
bool LogCache::append(const std::string& shortString, std::string_view bytes)
{
    return write(shortString, bytes, true);
}

void LogCache::remove(const std::string& shortString)
{
    if (isShortString(shortString))
        QFile::remove(path(shortString));
}

void LogCache::trim() const
{
    std::vector<QFileInfo> logs;
    std::int64_t total = 0;
    for (QDirIterator it(m_root, { QStringLiteral("*.log") }, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        logs.push_back(it.nextFileInfo());
        total += logs.back().size();
    }
    if (total <= m_maxBytes)
        return;
    std::sort(logs.begin(), logs.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo& log : logs) {
        if (total <= m_maxBytes)
            break;
        // Only a removal that worked lowers the total, otherwise the next log goes too. With a
        // bound of 100 and logs of 60, 50 and 30, oldest change first, removing the 60 leaves 80
        // and ends the loop. The size is the one QFileInfo cached while adding up.
        if (QFile::remove(log.filePath()))
            total -= log.size();
    }
}

} // namespace datalist
