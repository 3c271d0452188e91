// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/ftp_messages.h"

namespace net::msg {

QString ftpEnterFolderFailed(const QString& folder)
{
    return QStringLiteral("ディレクトリ移動に失敗しました\n") + folder;
}

QString ftpTransferFailed(const QString& fileName)
{
    return QStringLiteral("転送失敗[") + fileName + u']';
}

} // namespace net::msg
