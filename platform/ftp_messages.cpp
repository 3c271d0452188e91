// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/ftp_messages.h"

namespace net::msg {

QString ftpFailureReason(FtpFailure failure)
{
    switch (failure) {
    case FtpFailure::Login:
        return QStringLiteral("ユーザー名またはパスワードが受け付けられませんでした.");
    case FtpFailure::Timeout:
        return QStringLiteral("ホストから応答がないまま時間切れになりました.");
    case FtpFailure::Tls:
        return QStringLiteral("TLS（暗号化）の接続を確立できませんでした.");
    case FtpFailure::NoTls:
        return QStringLiteral("ホストがFTPS（明示的TLS）に対応していません.");
    case FtpFailure::Untrusted:
        return QStringLiteral("ホストの証明書またはホスト鍵が信頼されていません.");
    case FtpFailure::BadName:
        return QStringLiteral("ユーザー名またはパスワードに改行が含まれています.");
    default:
        return QStringLiteral("ホストに接続できませんでした（ホスト名とポートを確認してください）.");
    }
}

QString ftpConnectFailedBecause(FtpFailure failure)
{
    if (failure == FtpFailure::Cancelled)
        return {};
    return ftpConnectFailed.toString() + u'\n' + ftpFailureReason(failure);
}

QString ftpEnterFolderFailed(const QString& folder)
{
    return QStringLiteral("ディレクトリ移動に失敗しました\n") + folder;
}

QString ftpTransferFailed(const QString& fileName)
{
    return QStringLiteral("転送失敗[") + fileName + u']';
}

} // namespace net::msg
