// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/messages.h"

namespace shortening::msg {

QString csvReadFailed(const QString& path, const QString& reason)
{
    return QStringLiteral("CSVファイルを読み込めませんでした.\n%1\n(%2)").arg(path, reason);
}

QString csvProgress(int row, int rows)
{
    return QStringLiteral("CSV連続短縮: 送信中 %1 / %2").arg(row).arg(rows);
}

QString ftpEnterFolderFailed(const QString& folder)
{
    return QStringLiteral("ディレクトリ移動に失敗しました\n") + folder;
}

QString ftpTransferFailed(const QString& fileName)
{
    return QStringLiteral("転送失敗[") + fileName + QStringLiteral("]");
}

} // namespace shortening::msg
