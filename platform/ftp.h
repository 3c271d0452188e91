// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// An FTP session over one libcurl easy handle: the control connection stays open between the
// steps, each step is its own request and reports its own failure, so that a caller can name
// the step that went wrong. Passive mode. Every step blocks its caller; on the user-interface
// thread the window keeps painting meanwhile (platform/blocking_call.h). Names, paths, user
// and password are bytes, sent as given.
//
// The same steps run over plain FTP, FTPS (explicit TLS, data channel protected, no fallback to
// clear text) or SFTP. A peer the program cannot trust on its own ends the connect with
// FtpFailure::Untrusted and what it showed; platform/ftp_session.h asks the user.

#include "platform/ftp_peer.h"
#include "platform/ftp_transport.h"
#include "platform/transfer_limits.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {

class CurlEasy;
class CurlMulti;
struct TlsCheck;
struct HostKeyCheck;

struct FtpSettings
{
    // No data (or no reply) for this long ends a step as timed out; also the connect limit.
    std::chrono::seconds readTimeout { 15 };
    // The largest download or listing taken and the longest a step may take.
    TransferLimits limits = {};
    FtpTransport transport = FtpTransport::Plain;
    // FTPS: the SHA-256 fingerprint of a certificate the user accepted for this server.
    std::string pinnedCertificate = {};
    // SFTP: the known-hosts file the host key must be in.
    std::string knownHostsFile = {};
};

enum class FtpFailure
{
    None,
    NotConnected, // a step before connect() succeeded, or after disconnect()
    Connect, // host unknown or unreachable, not an FTP server
    Login, // user or password refused
    Directory, // a folder of the path does not exist or cannot be entered
    Command, // the server refused a command (MKD of an existing folder)
    Transfer, // upload or download refused or broken off
    Timeout, // no data for the read time-out, or the step's deadline passed
    LocalFile, // the local file cannot be read or written
    BadName, // a name with a line break or a zero byte, or an empty file name
    Busy, // called again while a step of the same client was under way
    TooLarge, // a download or listing grew past the size limit; nothing of it is kept
    Cancelled, // ended by cancelTransfers (the main window closes)
    NoTls, // FTPS: the server refused AUTH TLS; nothing was sent in clear
    Tls, // FTPS: the TLS handshake failed (no common protocol or cipher, broken off)
    Untrusted, // the certificate or host key is not trusted; FtpResult::peer shows it
};

struct FtpResult
{
    FtpFailure failure = FtpFailure::None;
    // The server's last reply code, 0 when none arrived. SFTP has no reply codes; a missing
    // file is reported as FTP's 550 there too.
    long replyCode = 0;
    // libcurl's words; for diagnostics only.
    std::string error;
    // With Untrusted: the certificate or host key that was refused.
    FtpPeer peer = {};

    bool ok() const { return failure == FtpFailure::None; }
};

template<typename Value> struct FtpValue
{
    FtpResult result;
    Value value {};

    bool ok() const { return result.ok(); }
};

enum class FtpType
{
    Ascii,
    Binary
};

class FtpClient final
{
public:
    explicit FtpClient(FtpSettings settings = {});
    // FTPS pin and known-hosts file may change between two connects (the user accepted a peer).
    FtpSettings& settings() { return m_settings; }
    const FtpSettings& settings() const { return m_settings; }
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Opens the control connection and logs in; the current folder is the login folder. A
    // host may be a name, an IPv4 address or an IPv6 address with or without brackets.
    FtpResult connect(
        const std::string& host, int port, const std::string& user, const std::string& password);
    // Enters the folder (absolute when it begins with "/", else below the current one) and
    // makes it current only when the server lets the client in.
    FtpResult changeDir(const std::string& path);
    // MKD in the current folder.
    FtpResult makeDir(const std::string& name);
    // ASCII puts CR LF text on the wire in text mode, for the server to store with its own line
    // ends, and gets text with LF line ends; binary moves every byte unchanged.
    void setType(FtpType type) { m_type = type; }
    FtpType type() const { return m_type; }

    // Stores the bytes under the name in the current folder, replacing a file of that name.
    FtpResult put(const std::string& name, std::string_view bytes);
    FtpResult putFile(const std::string& name, const std::filesystem::path& localFile);
    FtpValue<std::string> get(const std::string& name);
    // Writes the whole download, or nothing, to the local file.
    FtpResult getFile(const std::string& name, const std::filesystem::path& localFile);
    // Names in the current folder (NLST), in the server's order.
    FtpValue<std::vector<std::string>> list();

    // Ends the step under way as Cancelled, and every later step until the next connect. Safe
    // from any thread and from an event handler that runs while a step waits.
    void cancel() { m_cancelled.store(true); }

    // Sends QUIT and closes the connection; safe to call twice.
    void disconnect();
    bool connected() const { return m_connected; }
    // The current folder: absolute ("/public_html/x") or relative to the login folder ("" = it).
    const std::string& currentDir() const { return m_dir; }

    // RNFR from, RNTO to in the current folder. Whether an existing "to" is replaced is the
    // server's choice; some refuse.
    FtpResult rename(const std::string& from, const std::string& to);
    // DELE of the file in the current folder.
    FtpResult remove(const std::string& name);

private:
    struct Step;
    FtpResult run(Step& step);
    // The options of one step: the session's (time-outs, transport, checks) and the step's own.
    void configure(Step& step);
    std::string folderUrl(const std::string& dir) const;
    std::string fileUrl(const std::string& name) const;
    bool sftp() const { return m_settings.transport == FtpTransport::Sftp; }

    FtpSettings m_settings;
    // The multi handle holds the connection; it goes first when the session ends.
    std::unique_ptr<CurlEasy> m_easy;
    std::unique_ptr<CurlMulti> m_multi;
    std::string m_baseUrl;
    std::string m_user;
    std::string m_password;
    std::string m_dir;
    FtpType m_type = FtpType::Binary;
    // Handed to libcurl's callbacks; they must outlive every handshake of the session.
    std::unique_ptr<TlsCheck> m_tls;
    std::unique_ptr<HostKeyCheck> m_hostKey;
    bool m_connected = false;
    bool m_busy = false;
    std::atomic<bool> m_cancelled { false };
};

struct FtpEndpoint
{
    std::string host;
    int port = 21;
};

// The FTP host box may name a port after the host ("ftp.example.jp:2121", "[::1]:2121"), as FTP
// programs commonly allow; without one, defaultPort applies. Surrounding blanks are dropped. A
// port that is not a number from 1 to 65535 leaves the whole text as the host, so the connect
// step reports it.
FtpEndpoint splitFtpHost(std::string_view field, int defaultPort = 21);

// Joins path to dir the way the client walks folders: "/" starts again at the root, "." is
// dropped, ".." goes up one level (kept when dir is relative and nothing is left to go up).
std::string resolveFtpPath(const std::string& dir, const std::string& path);

} // namespace net
