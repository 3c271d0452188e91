// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The two server lists that server_list_saver writes in turn, large enough for a kill to land
// inside a write.

#include "core/files/server_entry.h"

#include <vector>

namespace kill_lists {

inline std::vector<ServerEntry> list(char which)
{
    const int count = which == 'a' ? 120 : 170;
    std::vector<ServerEntry> entries;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        const QString tag = QString(QLatin1Char(which));
        entries.push_back({ QStringLiteral("サーバー") + tag + n,
            QStringLiteral("http://") + tag + n + QStringLiteral(".example/s/"),
            QStringLiteral("auth-") + tag + n, QStringLiteral("ftp.example"), QStringLiteral("user\"") + n,
            QStringLiteral("ftp-") + tag + n, QStringLiteral("/public_html/s/") });
    }
    return entries;
}

} // namespace kill_lists
