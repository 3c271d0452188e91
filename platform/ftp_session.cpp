// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/ftp_session.h"

#include "platform/ftp_host_key.h"
#include "platform/ftp_text.h"
#include "platform/prompts.h"

namespace net {

namespace {

QString hostShown(const FtpEndpoint& endpoint)
{
    return QStringLiteral("%1:%2").arg(QString::fromStdString(endpoint.host)).arg(endpoint.port);
}

QString certificateText(const FtpEndpoint& endpoint, const FtpPeer& peer, bool pinnedBefore)
{
    QString text = pinnedBefore
        ? QStringLiteral("サーバーの証明書が、以前に信頼した証明書から変わっています。\n"
                         "サーバーが証明書を更新したのでなければ、第三者が通信を盗み見ようとしている"
                         "おそれがあります。\n\n")
        : QStringLiteral("サーバーの証明書を確認できませんでした（%1）。\n"
                         "共用サーバーでは、サーバー自身の名前で発行された証明書であることがあります。\n\n")
              .arg(QString::fromStdString(peer.reason));
    text += QStringLiteral("接続先: %1\n発行先: %2\n発行者: %3\n有効期間: %4 ～ %5\nSHA-256: %6\n\n"
                           "この証明書を信頼して接続しますか?\n"
                           "（「はい」で、このサーバーの証明書として記憶します）")
                .arg(hostShown(endpoint), QString::fromStdString(peer.subject),
                    QString::fromStdString(peer.issuer), QString::fromStdString(peer.notBefore),
                    QString::fromStdString(peer.notAfter), QString::fromStdString(peer.fingerprint));
    return text;
}

} // namespace

FtpSession::FtpSession(FtpOptions options, prompts::Prompts& prompts)
    : m_options(std::move(options))
    , m_prompts(prompts)
    , m_trust(m_options.trustFolder)
{ }

FtpSession::~FtpSession() = default;

std::string FtpSession::wire(const QString& text) const
{
    return transport() == FtpTransport::Sftp ? text.toStdString() : ftpBytes(text);
}

bool FtpSession::trustAsked(const FtpEndpoint& endpoint, const FtpPeer& peer)
{
    switch (peer.kind) {
    case FtpPeer::Kind::None:
        return false;
    case FtpPeer::Kind::Certificate: {
        const bool pinnedBefore = !m_trust.pinnedCertificate(endpoint.host, endpoint.port).empty();
        prompts::Question question { certificateText(endpoint, peer, pinnedBefore) };
        question.defaultNo = true;
        if (!m_prompts.ask(question))
            return false;
        if (!m_trust.pinCertificate(endpoint.host, endpoint.port, peer.fingerprint))
            m_prompts.message(QStringLiteral("信頼した証明書を記憶できませんでした（次回も確認します）。"));
        // Trusted for this session in any case: the user said so.
        m_client.settings().pinnedCertificate = peer.fingerprint;
        return true;
    }
    case FtpPeer::Kind::NewHostKey: {
        prompts::Question question { QStringLiteral(
            "このSFTPサーバーに接続するのは初めてです。\n\n"
            "接続先: %1\nホスト鍵: %2\n%3\n\n"
            "サーバーの案内にある指紋と同じであれば「はい」を選んでください。\n"
            "このホスト鍵を信頼して接続しますか?")
                                         .arg(hostShown(endpoint), QString::fromStdString(peer.keyType),
                                             QString::fromStdString(peer.fingerprint)) };
        question.defaultNo = true;
        if (!m_prompts.ask(question))
            return false;
        if (!addKnownHost(m_trust.knownHostsFile(), knownHostsLine(endpoint.host, endpoint.port, peer))) {
            m_prompts.message(QStringLiteral("ホスト鍵を記憶できませんでした: %1")
                                  .arg(QString::fromStdString(m_trust.knownHostsFile())));
            return false;
        }
        return true;
    }
    case FtpPeer::Kind::ChangedHostKey:
        m_prompts.message(
            QStringLiteral("警告: SFTPサーバー %1 のホスト鍵が、以前に記憶した鍵と違います。\n"
                           "第三者が接続を乗っ取ろうとしている（なりすまし・中間者攻撃）おそれがあるため、"
                           "接続を中止しました。パスワードは送っていません。\n\n"
                           "新しい鍵: %2 %3\n\n"
                           "サーバー会社が鍵を変更したことを確かめた場合に限り、次のファイルから"
                           "このサーバーの行を削除してください:\n%4")
                .arg(hostShown(endpoint), QString::fromStdString(peer.keyType),
                    QString::fromStdString(peer.fingerprint),
                    QString::fromStdString(m_trust.knownHostsFile())));
        return false;
    }
    return false;
}

FtpResult FtpSession::connect(const FtpAccount& account)
{
    const int defaultPort = m_options.port > 0 ? m_options.port : standardPort(account.transport);
    // A host name holds no blanks; the surrounding ones of a pasted name are dropped.
    const FtpEndpoint endpoint = splitFtpHost(account.host.toStdString(), defaultPort);

    FtpSettings& settings = m_client.settings();
    settings.readTimeout = m_options.timeout;
    settings.limits = m_options.limits;
    settings.transport = account.transport;
    settings.pinnedCertificate = m_trust.pinnedCertificate(endpoint.host, endpoint.port);
    settings.knownHostsFile = m_trust.knownHostsFile();

    const std::string user = wire(account.user);
    const std::string password = wire(account.password);
    // A Yes leads to one more attempt; a peer that changes again meanwhile is asked about again.
    for (int attempt = 0;; ++attempt) {
        FtpResult result = m_client.connect(endpoint.host, endpoint.port, user, password);
        if (result.failure == FtpFailure::NoTls)
            m_prompts.message(QStringLiteral(
                "このサーバーはFTPS（明示的TLS）に対応していません。\n"
                "パスワードは送っていません。サーバー会社の案内で接続方法を確かめてください。"));
        if (result.failure != FtpFailure::Untrusted || attempt >= 3 || !trustAsked(endpoint, result.peer))
            return result;
    }
}

FtpResult FtpSession::changeDir(const QString& path)
{
    return m_client.changeDir(wire(path));
}

FtpResult FtpSession::makeDir(const QString& name)
{
    return m_client.makeDir(wire(name));
}

FtpResult FtpSession::put(const QString& name, std::string_view bytes)
{
    return m_client.put(wire(name), bytes);
}

FtpResult FtpSession::putFile(const QString& name, const std::filesystem::path& local)
{
    return m_client.putFile(wire(name), local);
}

FtpValue<std::string> FtpSession::get(const QString& name)
{
    return m_client.get(wire(name));
}

FtpResult FtpSession::getFile(const QString& name, const std::filesystem::path& local)
{
    return m_client.getFile(wire(name), local);
}

FtpResult FtpSession::rename(const QString& from, const QString& to)
{
    return m_client.rename(wire(from), wire(to));
}

FtpResult FtpSession::remove(const QString& name)
{
    return m_client.remove(wire(name));
}

FtpValue<std::vector<std::string>> FtpSession::list()
{
    return m_client.list();
}

FtpOpen FtpSession::open(const FtpAccount& account, const QString& folder)
{
    if (!connect(account).ok())
        return FtpOpen::Connect;
    return changeDir(folder).ok() ? FtpOpen::Done : FtpOpen::Directory;
}

} // namespace net
