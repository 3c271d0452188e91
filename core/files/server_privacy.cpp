// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/files/server_privacy.h"

#include "core/files/local_file.h"

#include <QFile>

#include <set>

namespace files {

namespace {

// Keeps the shortAddresses flag of the servers in a side file, matched to entries by trimmed
// script URL. Saving writes the keys of the entries with the flag on; loading collects them into a
// set and looks up each entry. Entries must therefore have their scriptUrl before
// loadServerPrivacy runs, and those sharing a URL get the same flag.
std::string keyOf(const ServerEntry& entry)
{
    return entry.scriptUrl.trimmed().toStdString();
}

} // namespace

std::string serverPrivacyBytes(const std::vector<ServerEntry>& entries)
{
    std::string bytes;
    for (const ServerEntry& entry : entries)
        if (entry.shortAddresses)
            bytes += keyOf(entry) + "\r\n";
    return bytes;
}

void applyServerPrivacy(std::string_view bytes, std::vector<ServerEntry>* entries)
{
    std::set<std::string, std::less<>> on;
    for (std::size_t start = 0; start < bytes.size();) {
        // find gives npos when no LF is left; min turns that into the end of the bytes, so an
        // unterminated last line still counts.
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            on.emplace(line);
    }
    // Each entry is assigned, so a flag set earlier is cleared when its URL is not listed.
    for (ServerEntry& entry : *entries)
        entry.shortAddresses = on.count(keyOf(entry)) > 0;
}

void loadServerPrivacy(const QString& workDir, std::vector<ServerEntry>* entries)
{
    QFile file(detail::pathIn(workDir, kServerPrivacyPath));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    applyServerPrivacy(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), entries);
}

SaveResult saveServerPrivacy(const QString& workDir, const std::vector<ServerEntry>& entries)
{
    const std::string bytes = serverPrivacyBytes(entries);
    if (!bytes.empty())
        return detail::writeOwnFile(workDir, kServerPrivacyPath, bytes);
    SaveResult result;
    const QString path = detail::pathIn(workDir, kServerPrivacyPath);
    // A file that is already absent counts as success; remove() alone would report it as a
    // failure.
    if (QFile::exists(path) && !QFile::remove(path))
        result.error = QStringLiteral("「%1」を削除できません.").arg(detail::shownPath(kServerPrivacyPath));
    return result;
}

} // namespace files
