// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

class QTreeView;

namespace row_menu_test {

// Right-clicks the row as a user does, which selects it, opens the list's context menu and
// clicks its entry of that text. False when no menu opened or it had no such entry; the menu is
// closed then.
bool chooseFromRowMenu(QTreeView& list, int row, const QString& entry);

// The entries of the list's context menu, in order.
QStringList rowMenuEntries(QTreeView& list, int row);

} // namespace row_menu_test
