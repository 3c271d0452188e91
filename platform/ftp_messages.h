// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The failures of the FTP steps in the words every FTP user of the program shows them: the
// installer, the data list transfer and the picture upload.

#include "platform/ftp.h"
#include "platform/ftp_peer.h"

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

// The trust questions of FTPS and SFTP; host is shown as "name:port".
// A certificate that did not verify, or that differs from the one trusted before.
QString certificateQuestion(const QString& host, const FtpPeer& peer, bool pinnedBefore);
inline constexpr QStringView certificateNotStored
    = u"信頼した証明書を記憶できませんでした（次回も確認します）。";
// The first connection to an SFTP server.
QString newHostKeyQuestion(const QString& host, const FtpPeer& peer);
QString hostKeyNotStored(const QString& knownHostsFile);
// An SFTP server whose key is not the one stored; the connection is refused.
QString changedHostKeyWarning(const QString& host, const FtpPeer& peer, const QString& knownHostsFile);
// A server registered for FTPS that does not offer TLS.
inline constexpr QStringView noTlsOffered
    = u"このサーバーはFTPS（明示的TLS）に対応していません。\n"
      u"パスワードは送っていません。サーバー会社の案内で接続方法を確かめてください。";

} // namespace net::msg
