// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The failures of the FTP steps in the words every FTP user of the program shows them: the
// installer, the data list transfer and the picture upload.

#include "platform/ftp.h"

#include <QString>
#include <QStringView>

namespace net::msg {

inline constexpr QStringView ftpConnectFailed = u"FTP接続に失敗しました";
// ftpConnectFailed with the reason on a second line; empty for a connect the user cancelled.
QString ftpConnectFailedBecause(FtpFailure failure);
// The reason alone, one line.
QString ftpFailureReason(FtpFailure failure);
// A message box breaks the line at "\n".
QString ftpEnterFolderFailed(const QString& folder);
QString ftpTransferFailed(const QString& fileName);

} // namespace net::msg
