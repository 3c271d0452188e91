// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/ftp_messages.h"

namespace net::msg {

namespace {

// Builds the Japanese texts that tell the user why an FTP connection failed or ask whether to
// trust a server. The functions keep no state and show nothing themselves: the caller passes the
// result to a prompt. Server details arrive in an FtpPeer as UTF-8 strings and are converted here
// before they go into a text. A new host key or a failed certificate gets a question, a changed
// host key only a warning.
QString shown(const std::string& bytes)
{
    return QString::fromStdString(bytes);
}

} // namespace

// The default text speaks of host name and port, and it also covers values such as Directory,
// Transfer and None. The function therefore suits failures of connecting, not those of later
// steps.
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
    // An empty string tells the caller that there is nothing to show.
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

// The opening depends on pinnedBefore: a certificate that replaces a trusted one gets the stronger
// warning, without peer.reason. The arg() call there belongs to the second literal alone, so %1 is
// the reason in that text and the host in the part appended below.
QString certificateQuestion(const QString& host, const FtpPeer& peer, bool pinnedBefore)
{
    QString text = pinnedBefore
        ? QStringLiteral("サーバーの証明書が、以前に信頼した証明書から変わっています。\n"
                         "サーバーが証明書を更新したのでなければ、第三者が通信を盗み見ようとしている"
                         "おそれがあります。\n\n")
        : QStringLiteral("サーバーの証明書を確認できませんでした（%1）。\n"
                         "共用サーバーでは、サーバー自身の名前で発行された証明書であることがあります。\n\n")
              .arg(shown(peer.reason));
    // One arg() call with all six values fills the markers in a single pass. A "%2" inside a
    // subject sent by the server thus stays plain text, where chained calls would replace it.
    text += QStringLiteral("接続先: %1\n発行先: %2\n発行者: %3\n有効期間: %4 ～ %5\nSHA-256: %6\n\n"
                           "この証明書を信頼して接続しますか?\n"
                           "（「はい」で、このサーバーの証明書として記憶します）")
                .arg(host, shown(peer.subject), shown(peer.issuer), shown(peer.notBefore),
                    shown(peer.notAfter), shown(peer.fingerprint));
    return text;
}

QString newHostKeyQuestion(const QString& host, const FtpPeer& peer)
{
    return QStringLiteral("このSFTPサーバーに接続するのは初めてです。\n\n"
                          "接続先: %1\nホスト鍵: %2\n%3\n\n"
                          "サーバーの案内にある指紋と同じであれば「はい」を選んでください。\n"
                          "このホスト鍵を信頼して接続しますか?")
        .arg(host, shown(peer.keyType), shown(peer.fingerprint));
}

QString hostKeyNotStored(const QString& knownHostsFile)
{
    return QStringLiteral("ホスト鍵を記憶できませんでした: %1").arg(knownHostsFile);
}

QString changedHostKeyWarning(const QString& host, const FtpPeer& peer, const QString& knownHostsFile)
{
    // This text asks nothing, since a changed key cannot be accepted from a prompt. It names the
    // file instead, so that the user can delete the old line; the next connect then finds no
    // stored key and asks as for a new server.
    return QStringLiteral("警告: SFTPサーバー %1 のホスト鍵が、以前に記憶した鍵と違います。\n"
                          "第三者が接続を乗っ取ろうとしている（なりすまし・中間者攻撃）おそれがあるため、"
                          "接続を中止しました。パスワードは送っていません。\n\n"
                          "新しい鍵: %2 %3\n\n"
                          "サーバー会社が鍵を変更したことを確かめた場合に限り、次のファイルから"
                          "このサーバーの行を削除してください:\n%4")
        .arg(host, shown(peer.keyType), shown(peer.fingerprint), knownHostsFile);
}

} // namespace net::msg
