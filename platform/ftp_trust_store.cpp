// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/ftp_trust_store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace net {

namespace {

// Stores the user's trust decisions in one folder: a text file of certificate pins, read and
// written here, and the path of the known-hosts file, which other code reads and appends to. A pin
// is one line, "host:port" and the fingerprint with a blank between, and hostKey builds its first
// field for lookup and storing alike. The host is lower-cased, so "Example.com" and "example.com"
// on port 21 share one pin. Nothing is cached; each lookup reads the file again.
QByteArray hostKey(const std::string& host, int port)
{
    return QByteArray::fromStdString(host).toLower() + ':' + QByteArray::number(port);
}

} // namespace

FtpTrustStore::FtpTrustStore(QString folder)
    : m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + QStringLiteral("/vomra")
                                : std::move(folder))
{ }

QString FtpTrustStore::pinsFile() const
{
    return QDir(m_folder).filePath(QStringLiteral("ftps-certificates"));
}

// The path is encoded as the system's file calls expect it, since it is passed on as plain bytes.
std::string FtpTrustStore::knownHostsFile() const
{
    return QFile::encodeName(QDir(m_folder).filePath(QStringLiteral("known_hosts"))).toStdString();
}

std::string FtpTrustStore::pinnedCertificate(const std::string& host, int port) const
{
    QFile file(pinsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray wanted = hostKey(host, port);
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        // Lines without exactly two fields are skipped. A missing file and an unknown host both
        // give an empty string, meaning no pin.
        if (fields.size() == 2 && fields[0] == wanted)
            return fields[1].toStdString();
    }
    return {};
}

// Rewrites the whole file: the other servers' lines are kept, and those for this host and port
// give way to the new one, so the lookup cannot find an outdated pin first.
bool FtpTrustStore::pinCertificate(const std::string& host, int port, const std::string& fingerprint) const
{
    if (!QDir().mkpath(m_folder))
        return false;
    const QByteArray wanted = hostKey(host, port);
    QByteArray kept;
    QFile old(pinsFile());
    if (old.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : old.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && line.trimmed().split(' ').value(0) != wanted)
                kept += line.trimmed() + '\n';
    }
    kept += wanted + ' ' + QByteArray::fromStdString(fingerprint) + '\n';
    // QSaveFile writes to a temporary file and replaces the old one only at commit(), so a failed
    // write leaves the earlier pins in place.
    QSaveFile file(pinsFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.write(kept) == kept.size() && file.commit();
}

} // namespace net
