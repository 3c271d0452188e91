// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/ftp_session.h"

#include "platform/ftp_host_key.h"
#include "platform/ftp_messages.h"
#include "platform/ftp_text.h"
#include "platform/prompts.h"

namespace net {

namespace {

// Runs FTP, FTPS and SFTP steps for the program through one FtpClient, adding the user's trust
// decisions and the encoding of names. connect() copies the options, the transport and the stored
// trust into the client's settings, then tries the login and asks about a peer that was refused. A
// Yes changes the pin or the known-hosts file, which the next attempt is checked against. The
// later steps encode their names with wire() and pass the client's result on, so connect() has to
// come first: it sets the transport that wire() goes by.
QString hostShown(const FtpEndpoint& endpoint)
{
    return QStringLiteral("%1:%2").arg(QString::fromStdString(endpoint.host)).arg(endpoint.port);
}

} // namespace

// m_trust reads m_options and not the parameter, which has been moved from by then; this relies on
// m_options being declared before m_trust. The prompts object is held by reference and must
// outlive the session.
FtpSession::FtpSession(FtpOptions options, prompts::Prompts& prompts)
    : m_options(std::move(options))
    , m_prompts(prompts)
    , m_trust(m_options.trustFolder)
{ }

FtpSession::~FtpSession() = default;

// The same text gives different bytes by transport: "日" goes out as 93 FA in CP932 and as E6 97 A5
// in UTF-8.
std::string FtpSession::wire(const QString& text) const
{
    return transport() == FtpTransport::Sftp ? text.toStdString() : ftpBytes(text);
}

// Returns true only when another connect attempt can turn out differently, because the peer is now
// pinned or in the known-hosts file.
bool FtpSession::trustAsked(const FtpEndpoint& endpoint, const FtpPeer& peer)
{
    switch (peer.kind) {
    case FtpPeer::Kind::None:
        return false;
    case FtpPeer::Kind::Certificate: {
        // An earlier pin for this host and port means the certificate has changed, which selects
        // the stronger wording.
        const bool pinnedBefore = !m_trust.pinnedCertificate(endpoint.host, endpoint.port).empty();
        prompts::Question question { msg::certificateQuestion(hostShown(endpoint), peer, pinnedBefore) };
        question.defaultNo = true;
        if (!m_prompts.ask(question))
            return false;
        if (!m_trust.pinCertificate(endpoint.host, endpoint.port, peer.fingerprint))
            m_prompts.message(msg::certificateNotStored.toString());
        // Trusted for this session in any case: the user said so.
        m_client.settings().pinnedCertificate = peer.fingerprint;
        return true;
    }
    case FtpPeer::Kind::NewHostKey: {
        prompts::Question question { msg::newHostKeyQuestion(hostShown(endpoint), peer) };
        question.defaultNo = true;
        if (!m_prompts.ask(question))
            return false;
        // Unlike a certificate, an accepted key has no place in the settings: the next attempt
        // finds it only in the file. If it cannot be written, a retry would meet the same refusal,
        // so the connect ends here.
        if (!addKnownHost(m_trust.knownHostsFile(), knownHostsLine(endpoint.host, endpoint.port, peer))) {
            m_prompts.message(msg::hostKeyNotStored(QString::fromStdString(m_trust.knownHostsFile())));
            return false;
        }
        return true;
    }
    case FtpPeer::Kind::ChangedHostKey:
        // There is no question and no retry here; the stored line stays until the user removes it.
        m_prompts.message(msg::changedHostKeyWarning(
            hostShown(endpoint), peer, QString::fromStdString(m_trust.knownHostsFile())));
        return false;
    }
    return false;
}

FtpResult FtpSession::connect(const FtpAccount& account)
{
    // The port falls back in steps: one in the host box, then m_options.port, then 21 or 22 by
    // transport.
    const int defaultPort = m_options.port > 0 ? m_options.port : standardPort(account.transport);
    // A host name holds no blanks; the surrounding ones of a pasted name are dropped.
    const FtpEndpoint endpoint = splitFtpHost(account.host.toStdString(), defaultPort);

    // The settings are filled before the login is encoded, because wire() reads the transport from
    // them.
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
            m_prompts.message(msg::noTlsOffered.toString());
        // The order of the tests matters: trustAsked runs only for an untrusted peer and only
        // while a retry is left. Attempts 0, 1 and 2 may ask; attempt 3 returns its result
        // unasked, so there are at most three questions. A NoTls result also leaves here, after
        // its message.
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

// Only the stage that failed is returned. A caller that needs the exact FtpFailure calls connect()
// and changeDir() itself.
FtpOpen FtpSession::open(const FtpAccount& account, const QString& folder)
{
    if (!connect(account).ok())
        return FtpOpen::Connect;
    return changeDir(folder).ok() ? FtpOpen::Done : FtpOpen::Directory;
}

} // namespace net
