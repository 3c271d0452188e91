// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Every text of the FTP steps and of the FTPS and SFTP trust questions, spelled out as the user
// must see it.

#include "platform/ftp_messages.h"
#include "tests/support/text_table.h"

namespace {

// Compares the FTP message functions with their complete expected wording, line breaks and
// punctuation included. Two helpers build fixed FtpPeer samples, one certificate and one host key,
// and the rows of kRows pass them to the functions together with a fixed host and known-hosts
// path. Each row holds a name, the text produced and the text expected. The table then feeds the
// shared UserText suite, so a new message needs a new row and no new test body.
net::FtpPeer certificate()
{
    net::FtpPeer peer;
    peer.kind = net::FtpPeer::Kind::Certificate;
    peer.fingerprint = "AB:CD";
    peer.subject = "CN=host.example";
    peer.issuer = "CN=Example CA";
    // The double space before the day comes back in the expected question, so the dates must be
    // shown exactly as given.
    peer.notBefore = "Jan  1 00:00:00 2026 GMT";
    peer.notAfter = "Jan  1 00:00:00 2027 GMT";
    // Shown in parentheses by the first question. The question about a changed certificate leaves
    // it out and warns instead.
    peer.reason = "self-signed certificate";
    return peer;
}

// Serves both the first-contact question and the changed-key warning. Its kind stays NewHostKey in
// both, so the wording follows from the function called.
net::FtpPeer hostKey()
{
    net::FtpPeer peer;
    peer.kind = net::FtpPeer::Kind::NewHostKey;
    // The value brings its own SHA256: prefix and is shown as it is, whereas the certificate
    // question puts the label SHA-256: before a bare fingerprint.
    peer.fingerprint = "SHA256:abc";
    peer.keyType = "ssh-ed25519";
    return peer;
}

// The port is already part of this text, and the messages insert it unchanged.
const QString kHost = QStringLiteral("ftp.example:990");
const QString kKnownHosts = QStringLiteral("/home/u/.config/known_hosts");

// Built during static initialization from kHost and kKnownHosts, so it must stay below them:
// objects in one source file are initialized in the order of their definitions. The Cancelled row
// expects an empty text, since a step that was called off has nothing to report.
const TextRow kRows[] = {
    // The failed FTP steps.
    { "ftpConnectFailed", net::msg::ftpConnectFailed.toString(), u"FTP接続に失敗しました" },
    { "ftpEnterFolderFailed", net::msg::ftpEnterFolderFailed(QStringLiteral("/public_html/t/")),
        u"ディレクトリ移動に失敗しました\n/public_html/t/" },
    { "ftpTransferFailed", net::msg::ftpTransferFailed(QStringLiteral(".htaccess")), u"転送失敗[.htaccess]" },
    { "ftpFailureReasonLogin", net::msg::ftpFailureReason(net::FtpFailure::Login),
        u"ユーザー名またはパスワードが受け付けられませんでした." },
    { "ftpFailureReasonConnect", net::msg::ftpFailureReason(net::FtpFailure::Connect),
        u"ホストに接続できませんでした（ホスト名とポートを確認してください）." },
    { "ftpFailureReasonTimeout", net::msg::ftpFailureReason(net::FtpFailure::Timeout),
        u"ホストから応答がないまま時間切れになりました." },
    { "ftpFailureReasonTls", net::msg::ftpFailureReason(net::FtpFailure::Tls),
        u"TLS（暗号化）の接続を確立できませんでした." },
    { "ftpFailureReasonNoTls", net::msg::ftpFailureReason(net::FtpFailure::NoTls),
        u"ホストがFTPS（明示的TLS）に対応していません." },
    { "ftpFailureReasonUntrusted", net::msg::ftpFailureReason(net::FtpFailure::Untrusted),
        u"ホストの証明書またはホスト鍵が信頼されていません." },
    { "ftpFailureReasonBadName", net::msg::ftpFailureReason(net::FtpFailure::BadName),
        u"ユーザー名またはパスワードに改行が含まれています." },
    { "ftpConnectFailedBecause", net::msg::ftpConnectFailedBecause(net::FtpFailure::Timeout),
        u"FTP接続に失敗しました\nホストから応答がないまま時間切れになりました." },
    { "ftpConnectFailedBecauseCancelled", net::msg::ftpConnectFailedBecause(net::FtpFailure::Cancelled),
        u"" },
    // The trust questions.
    { "certificateQuestion", net::msg::certificateQuestion(kHost, certificate(), false),
        u"サーバーの証明書を確認できませんでした（self-signed certificate）。\n"
        u"共用サーバーでは、サーバー自身の名前で発行された証明書であることがあります。\n\n"
        u"接続先: ftp.example:990\n発行先: CN=host.example\n発行者: CN=Example CA\n"
        u"有効期間: Jan  1 00:00:00 2026 GMT ～ Jan  1 00:00:00 2027 GMT\nSHA-256: AB:CD\n\n"
        u"この証明書を信頼して接続しますか?\n（「はい」で、このサーバーの証明書として記憶します）" },
    { "certificateQuestionChanged", net::msg::certificateQuestion(kHost, certificate(), true),
        u"サーバーの証明書が、以前に信頼した証明書から変わっています。\n"
        u"サーバーが証明書を更新したのでなければ、第三者が通信を盗み見ようとしているおそれがあります。\n\n"
        u"接続先: ftp.example:990\n発行先: CN=host.example\n発行者: CN=Example CA\n"
        u"有効期間: Jan  1 00:00:00 2026 GMT ～ Jan  1 00:00:00 2027 GMT\nSHA-256: AB:CD\n\n"
        u"この証明書を信頼して接続しますか?\n（「はい」で、このサーバーの証明書として記憶します）" },
    { "certificateNotStored", net::msg::certificateNotStored.toString(),
        u"信頼した証明書を記憶できませんでした（次回も確認します）。" },
    { "newHostKeyQuestion", net::msg::newHostKeyQuestion(kHost, hostKey()),
        u"このSFTPサーバーに接続するのは初めてです。\n\n"
        u"接続先: ftp.example:990\nホスト鍵: ssh-ed25519\nSHA256:abc\n\n"
        u"サーバーの案内にある指紋と同じであれば「はい」を選んでください。\n"
        u"このホスト鍵を信頼して接続しますか?" },
    { "hostKeyNotStored", net::msg::hostKeyNotStored(kKnownHosts),
        u"ホスト鍵を記憶できませんでした: /home/u/.config/known_hosts" },
    { "changedHostKeyWarning", net::msg::changedHostKeyWarning(kHost, hostKey(), kKnownHosts),
        u"警告: SFTPサーバー ftp.example:990 のホスト鍵が、以前に記憶した鍵と違います。\n"
        u"第三者が接続を乗っ取ろうとしている（なりすまし・中間者攻撃）おそれがあるため、"
        u"接続を中止しました。パスワードは送っていません。\n\n新しい鍵: ssh-ed25519 SHA256:abc\n\n"
        u"サーバー会社が鍵を変更したことを確かめた場合に限り、次のファイルから"
        u"このサーバーの行を削除してください:\n/home/u/.config/known_hosts" },
    { "noTlsOffered", net::msg::noTlsOffered.toString(),
        u"このサーバーはFTPS（明示的TLS）に対応していません。\n"
        u"パスワードは送っていません。サーバー会社の案内で接続方法を確かめてください。" },
};

// The last argument generates the test names. GoogleTest needs these to be unique within the suite
// and made of ASCII letters, digits or underscores, which matters when naming a row.
INSTANTIATE_TEST_SUITE_P(Ftp, UserText, testing::ValuesIn(kRows), userTextName);

} // namespace
