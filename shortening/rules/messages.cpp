// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/messages.h"

namespace shortening::msg {

// Path and reason go in with one arg call, so a "%2" inside the path is not taken for a
// placeholder.
QString csvReadFailed(const QString& path, const QString& reason)
{
    return QStringLiteral("CSVファイルを読み込めませんでした.\n%1\n(%2)").arg(path, reason);
}

QString csvProgress(int row, int rows)
{
    return QStringLiteral("CSV連続短縮: 送信中 %1 / %2").arg(row).arg(rows);
}

} // namespace shortening::msg
