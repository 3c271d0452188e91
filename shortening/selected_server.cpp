// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/selected_server.h"

#include "core/main_window/tfrm_main.h"
#include "shortening/rules/shorten_rules.h"

#include <QComboBox>

namespace shortening {

std::optional<QString> ServerSelection::refusal() const
{
    if (const std::optional<QString> refused = serverSelectionRefusal(count, index))
        return refused;
    // A selector out of step with the list is as good as no selection: no row to work on.
    if (!entry)
        return serverSelectionRefusal(count, -1);
    return std::nullopt;
}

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

} // namespace shortening
