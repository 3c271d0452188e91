// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The server chosen in the main window's selector cboSelectSV, whose position is also the row
// of the server list, and why a page refuses to work without one.

#include "core/files/server_entry.h"

#include <QString>

#include <optional>

namespace shared {

// "サーバーが一件も登録されていません." without servers, "選択されていません." without a
// selection inside the list; nullopt when a server is selected.
std::optional<QString> serverSelectionRefusal(int serverCount, int selectedIndex);

struct ServerSelection
{
    int count = 0; // items of the selector
    int index = -1; // its position, -1 for none
    std::optional<ServerEntry> entry; // set when the position names a row

    // serverSelectionRefusal, also when the selector names no row of the list.
    std::optional<QString> refusal() const;
};

} // namespace shared
