// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A row of the server list LvItiran: column 0 the server name, columns 1 to 6 the further fields
// of ServerEntry in file order. Every column keeps its value in Qt::UserRole; the two password
// columns show a mask instead of the password.

#include "core/files/server_entry.h"

class QTreeWidgetItem;

namespace server_rows {

inline constexpr int kColumnCount = 7;
inline constexpr int kAuthPasswordColumn = 2;
inline constexpr int kFtpPasswordColumn = 5;

void fillRow(QTreeWidgetItem& row, const ServerEntry& entry);
QTreeWidgetItem* makeRow(const ServerEntry& entry);
ServerEntry entryOf(const QTreeWidgetItem& row);

} // namespace server_rows
