// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/shared/server_selection.h"

#include "core/shared/messages.h"

namespace shared {

std::optional<QString> serverSelectionRefusal(int serverCount, int selectedIndex)
{
    if (serverCount <= 0) {
        return msg::noServer.toString();
    }
    if (selectedIndex < 0 || selectedIndex >= serverCount) {
        return msg::notSelected.toString();
    }
    return std::nullopt;
}

std::optional<QString> ServerSelection::refusal() const
{
    if (const std::optional<QString> refused = serverSelectionRefusal(count, index))
        return refused;
    // A selector out of step with the list is as good as no selection: no row to work on.
    if (!entry)
        return serverSelectionRefusal(count, -1);
    return std::nullopt;
}

} // namespace shared
