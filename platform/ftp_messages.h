// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The failures of the FTP steps in the words every FTP user of the program shows them: the
// installer, the data list transfer and the picture upload.

#include <QString>
#include <QStringView>

namespace net::msg {

inline constexpr QStringView ftpConnectFailed = u"FTP接続に失敗しました";
// A message box breaks the line at "\n".
QString ftpEnterFolderFailed(const QString& folder);
QString ftpTransferFailed(const QString& fileName);

} // namespace net::msg
