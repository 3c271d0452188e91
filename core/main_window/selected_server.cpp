// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/main_window/selected_server.h"

#include "core/main_window/tfrm_main.h"

#include <QComboBox>

namespace shared {

ServerSelection selectedServer(const TfrmMain& window)
{
    ServerSelection selection;
    const QComboBox* selector = window.cboSelectSV();
    selection.count = selector->count();
    selection.index = selector->currentIndex();
    const std::vector<ServerEntry> entries = window.serverEntries();
    if (selection.index >= 0 && static_cast<std::size_t>(selection.index) < entries.size())
        selection.entry = entries[static_cast<std::size_t>(selection.index)];
    return selection;
}

} // namespace shared
