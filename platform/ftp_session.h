// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The one FTP front end of the program, used by the installer, the data list transfer and the
// picture upload: a server's host box, user and password and its transport in, a logged-in
// session in a given folder out. It asks the user about a certificate or host key the program
// cannot trust on its own and remembers a Yes; names go out in the transport's code page.

#include "platform/ftp.h"
#include "platform/ftp_transport.h"
#include "platform/ftp_trust_store.h"

#include <QString>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace prompts {
class Prompts;
}

namespace net {

// How every FTP user of the program connects.
struct FtpOptions
{
    // The port when the host box names none; 0: the transport's standard port (21 or 22).
    int port = 0;
    // No reply or data for this long ends a step as failed; also the connect limit.
    std::chrono::seconds timeout { 15 };
    TransferLimits limits = {};
    // Where accepted certificates and host keys are kept; empty: the per-user folder.
    QString trustFolder = {};
};

struct FtpAccount
{
    QString host; // the host box: a name or address, optionally ":port"
    QString user;
    QString password;
    FtpTransport transport = FtpTransport::Plain;
};

enum class FtpOpen
{
    Done,
    Connect, // no session: unreachable, refused login, no TLS, or a peer not trusted
    Directory, // logged in, but the folder cannot be entered; the session stays open
};

class FtpSession final
{
public:
    FtpSession(FtpOptions options, prompts::Prompts& prompts);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Connects and logs in. A certificate or host key the program does not trust is shown in
    // one question (a changed host key is refused with a warning instead); a Yes is remembered
    // and the connect tried again. A server without TLS for FTPS is told in a message.
    FtpResult connect(const FtpAccount& account);
    // connect, then changeDir(folder).
    FtpOpen open(const FtpAccount& account, const QString& folder);

    // The steps of FtpClient, with names and paths through wire().
    FtpResult changeDir(const QString& path);
    FtpResult makeDir(const QString& name);
    void setType(FtpType type) { m_client.setType(type); }
    FtpResult put(const QString& name, std::string_view bytes);
    FtpResult putFile(const QString& name, const std::filesystem::path& local);
    FtpValue<std::string> get(const QString& name);
    FtpResult getFile(const QString& name, const std::filesystem::path& local);
    FtpResult rename(const QString& from, const QString& to);
    FtpResult remove(const QString& name);
    // The current folder's names as the server sent them (compare with wire()).
    FtpValue<std::vector<std::string>> list();
    void disconnect() { m_client.disconnect(); }
    // FtpClient::cancel: the step under way ends as Cancelled, so do the later ones.
    void cancel() { m_client.cancel(); }

    // A name or path as the server expects it: CP932 for FTP and FTPS (where that cannot hold
    // it, UTF-8), UTF-8 for SFTP, whose servers take file names as the bytes on their disk.
    std::string wire(const QString& text) const;
    FtpTransport transport() const { return m_client.settings().transport; }
    // For steps this front end does not wrap; names through wire().
    FtpClient& client() { return m_client; }

private:
    // True when the user accepted the peer, which is then remembered.
    bool trustAsked(const FtpEndpoint& endpoint, const FtpPeer& peer);

    FtpOptions m_options;
    prompts::Prompts& m_prompts;
    FtpTrustStore m_trust;
    FtpClient m_client;
};

} // namespace net
