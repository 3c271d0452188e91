// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/files/server_transport.h"

#include "core/files/local_file.h"

#include <QFile>

#include <map>
#include <optional>

namespace files {

namespace {

// Keeps each server's transport in a side file of lines made of a name, a tab and the trimmed
// script URL. Saving skips plain servers, and loading builds a map from URL to transport before
// assigning it to the entries. The URL is the only link between the two, so entries need their
// scriptUrl before loadServerTransports runs, and a changed URL no longer finds its old line.
std::optional<net::FtpTransport> transportNamed(std::string_view name)
{
    if (name == "ftps")
        return net::FtpTransport::Ftps;
    if (name == "sftp")
        return net::FtpTransport::Sftp;
    if (name == "ftp")
        return net::FtpTransport::Plain;
    return std::nullopt; // a later program's transport: this one cannot use it, so plain is wrong too
}

// The key of a server: its script URL as the registration stores it (trimmed).
std::string keyOf(const ServerEntry& entry)
{
    return entry.scriptUrl.trimmed().toStdString();
}

} // namespace

std::string serverTransportBytes(const std::vector<ServerEntry>& entries)
{
    std::string bytes;
    for (const ServerEntry& entry : entries) {
        // Plain needs no line, because applyServerTransports gives it to servers it does not find.
        // The choice below relies on this skip: whatever is not Ftps is written as "sftp".
        if (entry.transport == net::FtpTransport::Plain)
            continue;
        bytes += entry.transport == net::FtpTransport::Ftps ? "ftps" : "sftp";
        bytes += '\t';
        bytes += keyOf(entry);
        bytes += "\r\n";
    }
    return bytes;
}

void applyServerTransports(std::string_view bytes, std::vector<ServerEntry>* entries)
{
    std::map<std::string, net::FtpTransport, std::less<>> byUrl;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // The last line may lack its LF; it then runs to the end of the bytes, and start moves
        // past them to end the loop.
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const size_t tab = line.find('\t');
        // Without a tab there is no URL to key on, so blank and malformed lines are passed over.
        // When a URL occurs twice, the later line overwrites the earlier one.
        if (tab == std::string_view::npos)
            continue;
        // An unknown name is taken as FTPS: the safe way, which fails rather than sends in clear.
        byUrl[std::string(line.substr(tab + 1))]
            = transportNamed(line.substr(0, tab)).value_or(net::FtpTransport::Ftps);
    }
    for (ServerEntry& entry : *entries) {
        const auto found = byUrl.find(keyOf(entry));
        entry.transport = found == byUrl.end() ? net::FtpTransport::Plain : found->second;
    }
}

void loadServerTransports(const QString& workDir, std::vector<ServerEntry>* entries)
{
    QFile file(detail::pathIn(workDir, kServerTransportPath));
    // A file that cannot be opened reads as empty, which sets every entry to Plain without
    // reporting a problem.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    applyServerTransports(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), entries);
}

SaveResult saveServerTransports(const QString& workDir, const std::vector<ServerEntry>& entries)
{
    const QString path = detail::pathIn(workDir, kServerTransportPath);
    const std::string bytes = serverTransportBytes(entries);
    // Empty bytes mean that all servers are plain. The old file must then go, or its lines would
    // bring back the former transports at the next load.
    if (!bytes.empty())
        return detail::writeOwnFile(workDir, kServerTransportPath, bytes);
    SaveResult result;
    if (QFile::exists(path) && !QFile::remove(path))
        result.error = QStringLiteral("「%1」を削除できません.").arg(detail::shownPath(kServerTransportPath));
    return result;
}

} // namespace files
