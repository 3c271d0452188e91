// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "core/files/server_entry.h"

#include <QString>

#include <optional>

class TfrmMain;

namespace shortening {

// The server chosen in the main window's selector cboSelectSV, whose position is also the row
// of the server list.
struct ServerSelection
{
    int count = 0; // items of the selector
    int index = -1; // its position, -1 for none
    std::optional<ServerEntry> entry; // set when the position names a row

    // "サーバーが一件も登録されていません." or "選択されていません."; nullopt with a server.
    std::optional<QString> refusal() const;
};

ServerSelection selectedServer(const TfrmMain& window);

} // namespace shortening
