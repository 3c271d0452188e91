// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/main_window/server_rows.h"

#include <QTreeWidgetItem>

#include <array>

namespace server_rows {

namespace {

// What the row keeps beside the values it shows: the stored text of a password that did not
// decrypt, and the bytes of a damaged line (ServerEntry).
constexpr int kKeptRole = Qt::UserRole + 1;
// The FTP transport, on the first column; no column shows it.
constexpr int kTransportRole = Qt::UserRole + 2;
// Address privacy, on the first column too.
constexpr int kShortAddressesRole = Qt::UserRole + 3;

// A fixed mask, so the column does not tell the password's length either.
const QString kMask = QStringLiteral("********");

std::array<const QString*, kColumnCount> fieldsOf(const ServerEntry& entry)
{
    return { &entry.name, &entry.scriptUrl, &entry.authPassword, &entry.ftpHost, &entry.ftpUser,
        &entry.ftpPassword, &entry.ftpPath };
}

} // namespace

void fillRow(QTreeWidgetItem& row, const ServerEntry& entry)
{
    const auto fields = fieldsOf(entry);
    for (int column = 0; column < kColumnCount; ++column) {
        const QString& value = *fields[static_cast<std::size_t>(column)];
        const bool password = column == kAuthPasswordColumn || column == kFtpPasswordColumn;
        row.setData(column, Qt::UserRole, value);
        const QString sealed = column == kAuthPasswordColumn ? entry.sealedAuthPassword
            : column == kFtpPasswordColumn                   ? entry.sealedFtpPassword
                                                             : QString();
        row.setData(column, kKeptRole, sealed);
        row.setText(column, password && !(value.isEmpty() && sealed.isEmpty()) ? kMask : value);
    }
    row.setData(0, kKeptRole, QByteArray::fromStdString(entry.damagedLine));
    row.setData(0, kTransportRole, static_cast<int>(entry.transport));
    row.setData(0, kShortAddressesRole, entry.shortAddresses);
}

QTreeWidgetItem* makeRow(const ServerEntry& entry)
{
    auto* row = new QTreeWidgetItem;
    fillRow(*row, entry);
    return row;
}

ServerEntry entryOf(const QTreeWidgetItem& row)
{
    auto value = [&row](int column) {
        return row.data(column, Qt::UserRole).toString();
    };
    ServerEntry entry { value(0), value(1), value(2), value(3), value(4), value(5), value(6) };
    entry.sealedAuthPassword = row.data(kAuthPasswordColumn, kKeptRole).toString();
    entry.sealedFtpPassword = row.data(kFtpPasswordColumn, kKeptRole).toString();
    entry.damagedLine = row.data(0, kKeptRole).toByteArray().toStdString();
    entry.transport = static_cast<net::FtpTransport>(row.data(0, kTransportRole).toInt());
    entry.shortAddresses = row.data(0, kShortAddressesRole).toBool();
    return entry;
}

} // namespace server_rows
