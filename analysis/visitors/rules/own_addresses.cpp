// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/rules/own_addresses.h"

#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace visitors {

namespace {

// Keeps the addresses a server saw the program with and decides whether a logged visit carries one
// of them. An address taken from a server's answer by readAddressAnswer enters the list through
// rememberOwnAddress, which only widens its span of days; isOwnVisit then compares logged
// addresses and days with that list. OwnAddressStore puts the lists of several servers into one
// file, so load filters by script URL and save carries the other servers' lines over. Days are
// written and parsed with this one format; changing it makes the lines already stored unreadable.
constexpr QStringView kDayFormat = u"yyyy-MM-dd";

struct Line
{
    QString server;
    OwnAddress own;
};

// A file that cannot be opened counts as empty. Lines without exactly four fields, without an
// address or with an unreadable day are left out, and as save rewrites the file from this list,
// they are gone after the next save.
std::vector<Line> readLines(const QString& path)
{
    std::vector<Line> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(bytes).trimmed().split(u'\t');
        if (fields.size() != 4)
            continue;
        Line line { fields[0], { fields[1], QDate::fromString(fields[2], kDayFormat),
                                   QDate::fromString(fields[3], kDayFormat) } };
        if (!line.own.address.isEmpty() && line.own.first.isValid() && line.own.last.isValid())
            lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

QString truncatedAddress(QStringView address)
{
    // Only the forms the web server gives: four decimal bytes, or an IPv6 address. QHostAddress
    // would also take "10.1" and the like.
    static const QRegularExpression ipv4(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    QHostAddress host;
    const bool ipv6 = address.contains(u':');
    // The pattern only checks the shape, so a byte such as 999 is turned down by setAddress. Text
    // that fails either check comes back unchanged.
    if ((!ipv6 && !ipv4.match(address).hasMatch()) || !host.setAddress(address.toString()))
        return address.toString();
    // The mask keeps the upper 24 bits: a last byte of 77 becomes 0.
    if (host.protocol() == QAbstractSocket::IPv4Protocol)
        return QHostAddress(host.toIPv4Address() & 0xFFFFFF00u).toString();
    // The first six of the sixteen bytes are the 48 bits kept; the other ten are cleared.
    Q_IPV6ADDR bytes = host.toIPv6Address();
    std::fill(std::begin(bytes.c) + 6, std::end(bytes.c), quint8 { 0 });
    return QHostAddress(bytes).toString();
}

bool isOwnVisit(const OwnAddresses& own, QStringView logAddress, const QDate& day)
{
    // Both end days belong to the span.
    for (const OwnAddress& address : own)
        if (day >= address.first && day <= address.last
            && (logAddress == address.address || logAddress == truncatedAddress(address.address)))
            return true;
    return false;
}

std::optional<QString> readAddressAnswer(std::string_view body)
{
    constexpr std::string_view marker = ">address<\n";
    if (body.substr(0, marker.size()) != marker)
        return std::nullopt;
    // Without a line end, find gives npos and substr keeps the whole rest, so an answer that stops
    // right after the address is still read.
    std::string_view rest = body.substr(marker.size());
    rest = rest.substr(0, rest.find('\n'));
    // Digits, hexadecimal letters, dots and colons; an IPv6 zone after "%".
    static const QRegularExpression address(QStringLiteral("^[0-9A-Za-z.:%_-]{2,64}$"));
    const QString text = QString::fromLatin1(rest.data(), static_cast<qsizetype>(rest.size())).trimmed();
    if (!address.match(text).hasMatch())
        return std::nullopt;
    return text;
}

void rememberOwnAddress(OwnAddresses& own, const QString& address, const QDate& today)
{
    if (address.isEmpty())
        return;
    const auto known
        = std::find_if(own.begin(), own.end(), [&](const OwnAddress& a) { return a.address == address; });
    if (known != own.end()) {
        // The span has no gaps: an address seen on the 1st and again on the 10th also counts as
        // the program's on the 5th.
        known->first = std::min(known->first, today);
        known->last = std::max(known->last, today);
        return;
    }
    own.push_back({ address, today, today });
    // The list grows by one entry per call, so dropping one is enough to keep a list that was
    // within the limit there. Among equal last days the entry nearest the front goes.
    if (own.size() > kMaxOwnAddresses)
        own.erase(std::min_element(own.begin(), own.end(),
            [](const OwnAddress& a, const OwnAddress& b) { return a.last < b.last; }));
}

OwnAddressStore::OwnAddressStore(QString folder)
    : m_folder(folder.isEmpty()
              ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vomra")
              : std::move(folder))
{ }

QString OwnAddressStore::file() const
{
    return QDir(m_folder).filePath(QStringLiteral("own-addresses"));
}

OwnAddresses OwnAddressStore::load(const QString& scriptUrl) const
{
    OwnAddresses own;
    for (Line& line : readLines(file()))
        if (line.server == scriptUrl)
            own.push_back(std::move(line.own));
    return own;
}

// The file is rewritten as a whole: first the lines of the other servers as read back, then the
// given list. An empty list therefore removes the server from the file.
bool OwnAddressStore::save(const QString& scriptUrl, const OwnAddresses& own) const
{
    if (!files::makePrivateFolder(m_folder))
        return false;
    QByteArray text;
    const auto append = [&text](const QString& server, const OwnAddress& address) {
        text += (server + u'\t' + address.address + u'\t' + address.first.toString(kDayFormat) + u'\t'
            + address.last.toString(kDayFormat) + u'\n')
                    .toUtf8();
    };
    for (const Line& line : readLines(file()))
        if (line.server != scriptUrl)
            append(line.server, line.own);
    for (const OwnAddress& address : own)
        append(scriptUrl, address);
    // QSaveFile writes to a temporary file that replaces the old one only on commit, so a failure
    // before that leaves the stored addresses as they were.
    QSaveFile out(file());
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(files::kOwnerOnlyFile);
    // After a short write commit is not reached, and the temporary file is discarded.
    return out.write(text) == text.size() && out.commit();
}

} // namespace visitors
