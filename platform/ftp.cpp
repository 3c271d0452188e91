// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/ftp.h"

#include "platform/blocking_call.h"
#include "platform/curl_handle.h"
#include "platform/curl_transfer.h"
#include "platform/ftp_failure.h"
#include "platform/ftp_host_key.h"
#include "platform/ftp_tls.h"
#include "platform/text/text_helpers.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace net {

namespace {

struct UploadSource
{
    std::string_view data;
    size_t position = 0;
};

size_t readFromSource(char* buffer, size_t size, size_t count, void* source)
{
    auto* upload = static_cast<UploadSource*>(source);
    const size_t length = std::min(size * count, upload->data.size() - upload->position);
    std::memcpy(buffer, upload->data.data() + upload->position, length);
    upload->position += length;
    return length;
}

bool isBadName(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::vector<std::string> splitPath(std::string_view path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// The host part of the URL; nullopt when the text cannot be one.
std::optional<std::string> urlHost(const std::string& host)
{
    if (host.empty())
        return std::nullopt;
    for (const unsigned char c : host)
        if (c <= 32 || c == 127 || std::strchr("/?#@\\", c))
            return std::nullopt;
    if (host.front() == '[')
        return host;
    if (host.find(':') != std::string::npos)
        return "[" + host + "]";
    return host;
}

// What a text transfer leaves on the server, or brings down: LF line ends. FTP servers make them
// from the CR LF of the wire; SFTP moves bytes only, so the client does it.
std::string withLineFeeds(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += bytes[i];
    return text;
}

// A path as an argument of libcurl's SFTP quote commands.
std::string quotedPath(const std::string& path)
{
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

FtpResult failed(FtpFailure failure, std::string why)
{
    FtpResult result;
    result.failure = failure;
    result.error = std::move(why);
    return result;
}

// What a step that ended so reports: the server's last reply and the failure. refused is the
// peer the TLS or host-key check turned down, if any.
FtpResult stepResult(
    const CurlEasy& easy, const TransferEnd& end, bool sftp, const FtpPeer& refused, bool probe)
{
    FtpResult result;
    result.replyCode = sftp ? 0 : easy.responseCode();
    if (end.code == CURLE_OK)
        return result;
    result.error = easy.errorText(end.code);
    const bool untrusted = refused.kind != FtpPeer::Kind::None;
    result.failure = ftpStepFailure(end, untrusted, probe);
    if (result.failure == FtpFailure::Untrusted && untrusted)
        result.peer = refused;
    else if (sftp && end.code == CURLE_REMOTE_FILE_NOT_FOUND)
        result.replyCode = 550;
    return result;
}

} // namespace

FtpEndpoint splitFtpHost(std::string_view typed, int defaultPort)
{
    const std::string trimmed = text::PlainTrim(typed);
    const std::string_view field = trimmed;

    const FtpEndpoint whole { trimmed, defaultPort };
    const size_t colon = field.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return whole;
    const std::string_view host = field.substr(0, colon);
    // An IPv6 address without brackets has colons of its own and no port.
    if (host.find(':') != std::string_view::npos && !(host.front() == '[' && host.back() == ']'))
        return whole;
    const std::string_view digits = field.substr(colon + 1);
    if (digits.empty() || digits.size() > 5)
        return whole;
    int port = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return whole;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535)
        return whole;
    return { std::string(host), port };
}

std::string resolveFtpPath(const std::string& dir, const std::string& path)
{
    const bool fromRoot = !path.empty() && path.front() == '/';
    const bool absolute = fromRoot || (!dir.empty() && dir.front() == '/');
    std::vector<std::string> parts;
    if (!fromRoot)
        for (std::string& part : splitPath(dir))
            if (!part.empty())
                parts.push_back(std::move(part));
    for (std::string& part : splitPath(path)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string joined = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            joined += '/';
        joined += parts[i];
    }
    return joined;
}

struct FtpClient::Step
{
    enum class Kind
    {
        Probe,
        FolderCommand, // MKD, rename, delete: commands sent in the current folder
        Upload,
        Download,
        List
    };
    Kind kind = Kind::Probe;
    std::string url;
    UploadSource upload;
    BodySink received;
    CurlStringList commands;
    TransferWatch watch;
};

FtpClient::FtpClient(FtpSettings settings)
    : m_settings(std::move(settings))
    , m_tls(std::make_unique<TlsCheck>())
    , m_hostKey(std::make_unique<HostKeyCheck>())
{ }

FtpClient::~FtpClient() = default;

std::string FtpClient::folderUrl(const std::string& dir) const
{
    // A path from the root is written with a leading "//" (libcurl's form for "CWD /" first);
    // a relative one starts from the login folder. Each folder name is escaped on its own.
    // SFTP paths are the server's own: "/x" from the root, "/~/x" from the login folder.
    std::string url = m_baseUrl + "/";
    const bool fromRoot = !dir.empty() && dir.front() == '/';
    if (sftp() && !fromRoot)
        url += "~/";
    else if (!sftp() && fromRoot)
        url += '/';
    for (const std::string& part : splitPath(dir)) {
        if (part.empty())
            continue;
        char* escaped = curl_easy_escape(m_easy->get(), part.data(), static_cast<int>(part.size()));
        if (!escaped)
            throw std::bad_alloc();
        url += escaped;
        url += '/';
        curl_free(escaped);
    }
    return url;
}

std::string FtpClient::fileUrl(const std::string& name) const
{
    const std::string full = resolveFtpPath(m_dir, name);
    const size_t slash = full.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? full : full.substr(slash + 1);
    char* escaped = curl_easy_escape(m_easy->get(), file.data(), static_cast<int>(file.size()));
    if (!escaped)
        throw std::bad_alloc();
    std::string url = folderUrl(folder) + escaped;
    curl_free(escaped);
    return url;
}

FtpResult FtpClient::run(Step& step)
{
    const TransferGuard guard(m_busy);
    if (guard.refusal() == TransferGuard::Refusal::Busy)
        return failed(FtpFailure::Busy, "step already under way");
    if (guard.refusal() == TransferGuard::Refusal::Cancelled || m_cancelled.load())
        return failed(FtpFailure::Cancelled, "transfers cancelled");
    try {
        configure(step);
    } catch (const CurlSetupError& error) {
        return failed(FtpFailure::Connect, error.what());
    }

    CurlEasy& easy = *m_easy;
    CurlMulti& multi = *m_multi;
    const CURLcode code = runBlocking([&easy, &multi] { return multi.perform(easy); });
    const TransferEnd end { code, step.watch.cancelled, false, step.received.tooLarge };
    return stepResult(
        easy, end, sftp(), sftp() ? m_hostKey->refused : m_tls->refused, step.kind == Step::Kind::Probe);
}

void FtpClient::configure(Step& step)
{
    CurlEasy& easy = *m_easy;
    // Every step starts from curl's defaults; the connection itself survives the reset.
    easy.reset();
    easy.set(CURLOPT_PROTOCOLS_STR, sftp() ? "sftp" : "ftp", "CURLOPT_PROTOCOLS_STR");
    easy.set(CURLOPT_URL, step.url.c_str(), "CURLOPT_URL");
    easy.set(CURLOPT_USERNAME, m_user.c_str(), "CURLOPT_USERNAME");
    easy.set(CURLOPT_PASSWORD, m_password.c_str(), "CURLOPT_PASSWORD");
    easy.set(CURLOPT_NOSIGNAL, 1L, "CURLOPT_NOSIGNAL");
    const long seconds
        = static_cast<long>(std::max<std::chrono::seconds::rep>(1, m_settings.readTimeout.count()));
    easy.set(CURLOPT_CONNECTTIMEOUT, seconds, "CURLOPT_CONNECTTIMEOUT");
    easy.set(CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds, "CURLOPT_SERVER_RESPONSE_TIMEOUT");
    easy.set(CURLOPT_LOW_SPEED_LIMIT, 1L, "CURLOPT_LOW_SPEED_LIMIT");
    easy.set(CURLOPT_LOW_SPEED_TIME, seconds, "CURLOPT_LOW_SPEED_TIME");
    const auto deadline
        = std::max<std::chrono::milliseconds>(std::chrono::milliseconds(1), m_settings.limits.deadline);
    easy.set(CURLOPT_TIMEOUT_MS, static_cast<long>(deadline.count()), "CURLOPT_TIMEOUT_MS");
    // The low-speed limit bounds silence here; the watch only ends a cancelled step.
    watchTransfer(easy, step.watch);
    step.watch.stop = &m_cancelled;
    // Passive mode is libcurl's default (EPSV, then PASV); the data connection goes to the
    // control connection's address whatever the PASV reply says.
    easy.set(CURLOPT_FTP_SKIP_PASV_IP, 1L, "CURLOPT_FTP_SKIP_PASV_IP");
    easy.set(CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD), "CURLOPT_FTP_FILEMETHOD");
    easy.set(CURLOPT_TRANSFERTEXT, m_type == FtpType::Ascii && !sftp() ? 1L : 0L, "CURLOPT_TRANSFERTEXT");
    switch (m_settings.transport) {
    case FtpTransport::Plain:
        break;
    case FtpTransport::Ftps:
        // All or nothing: a server that refuses AUTH TLS ends the connect before USER.
        easy.set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL), "CURLOPT_USE_SSL");
        easy.set(CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS), "CURLOPT_FTPSSLAUTH");
        easy.set(CURLOPT_SSL_SESSIONID_CACHE, 1L, "CURLOPT_SSL_SESSIONID_CACHE");
        m_tls->pinned = m_settings.pinnedCertificate;
        useTlsCheck(easy, *m_tls);
        break;
    case FtpTransport::Sftp:
        m_hostKey->knownHostsFile = m_settings.knownHostsFile;
        useHostKeyCheck(easy, *m_hostKey);
        break;
    }

    // SFTP knows no NOBODY step on a folder: a listing nobody reads proves it can be entered.
    if (sftp() && (step.kind == Step::Kind::Probe || step.kind == Step::Kind::FolderCommand)) {
        easy.set(CURLOPT_PATH_AS_IS, 1L, "CURLOPT_PATH_AS_IS");
        easy.set(CURLOPT_DIRLISTONLY, 1L, "CURLOPT_DIRLISTONLY");
        step.received.maxBytes = m_settings.limits.maxBytes;
        sinkBodyInto(easy, step.received);
    }
    switch (step.kind) {
    case Step::Kind::Probe:
        if (!sftp())
            easy.set(CURLOPT_NOBODY, 1L, "CURLOPT_NOBODY");
        break;
    case Step::Kind::FolderCommand:
        if (sftp()) {
            easy.set(CURLOPT_QUOTE, step.commands.get(), "CURLOPT_QUOTE");
            break;
        }
        // Sent after libcurl has entered the URL's folder, so a relative name lands there.
        easy.set(CURLOPT_NOBODY, 1L, "CURLOPT_NOBODY");
        easy.set(CURLOPT_POSTQUOTE, step.commands.get(), "CURLOPT_POSTQUOTE");
        break;
    case Step::Kind::Upload:
        easy.set(CURLOPT_UPLOAD, 1L, "CURLOPT_UPLOAD");
        easy.set(CURLOPT_READFUNCTION, &readFromSource, "CURLOPT_READFUNCTION");
        easy.set(CURLOPT_READDATA, static_cast<void*>(&step.upload), "CURLOPT_READDATA");
        easy.set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(step.upload.data.size()),
            "CURLOPT_INFILESIZE_LARGE");
        break;
    case Step::Kind::List:
        easy.set(CURLOPT_DIRLISTONLY, 1L, "CURLOPT_DIRLISTONLY");
        [[fallthrough]];
    case Step::Kind::Download:
        step.received.maxBytes = m_settings.limits.maxBytes;
        sinkBodyInto(easy, step.received);
        break;
    }
}

FtpResult FtpClient::connect(
    const std::string& host, int port, const std::string& user, const std::string& password)
{
    if (m_busy)
        return failed(FtpFailure::Busy, "step already under way");
    disconnect();
    const std::optional<std::string> hostPart = urlHost(host);
    if (!hostPart || port < 1 || port > 65535)
        return failed(FtpFailure::Connect, "not a host and port: " + host);
    if (isBadName(user) || isBadName(password))
        return failed(FtpFailure::BadName, "line break in user or password");

    m_cancelled.store(false);
    m_easy = std::make_unique<CurlEasy>();
    m_multi = std::make_unique<CurlMulti>();
    m_baseUrl = (sftp() ? "sftp://" : "ftp://") + *hostPart + ":" + std::to_string(port);
    m_tls->host = host;
    m_user = user;
    m_password = password;
    m_dir.clear();

    Step step;
    step.kind = Step::Kind::Probe;
    step.url = folderUrl(std::string());
    FtpResult result = run(step);
    if (result.failure == FtpFailure::Directory || result.failure == FtpFailure::Transfer
        || result.failure == FtpFailure::Command)
        result.failure = FtpFailure::Connect;
    m_connected = result.ok();
    if (!m_connected) {
        m_multi.reset();
        m_easy.reset();
    }
    return result;
}

FtpResult FtpClient::changeDir(const std::string& path)
{
    if (!m_connected)
        return failed(FtpFailure::NotConnected, "not connected");
    if (isBadName(path))
        return failed(FtpFailure::BadName, "line break in the path");
    const std::string target = resolveFtpPath(m_dir, path);
    Step step;
    step.kind = Step::Kind::Probe;
    step.url = folderUrl(target);
    // SFTP has no CWD, and a folder can be listed without the right to enter it: listing its
    // "." takes that right, as a CWD would.
    if (sftp())
        step.url += "./";
    FtpResult result = run(step);
    if (result.ok())
        m_dir = target;
    return result;
}

FtpResult FtpClient::makeDir(const std::string& name)
{
    if (!m_connected)
        return failed(FtpFailure::NotConnected, "not connected");
    if (name.empty() || isBadName(name))
        return failed(FtpFailure::BadName, "not a folder name");
    Step step;
    step.kind = Step::Kind::FolderCommand;
    step.url = folderUrl(m_dir);
    step.commands.append(sftp() ? "mkdir " + quotedPath(resolveFtpPath(m_dir, name)) : "MKD " + name);
    return run(step);
}

FtpResult FtpClient::put(const std::string& name, std::string_view bytes)
{
    if (!m_connected)
        return failed(FtpFailure::NotConnected, "not connected");
    if (name.empty() || name.back() == '/' || isBadName(name))
        return failed(FtpFailure::BadName, "not a file name");
    Step step;
    step.kind = Step::Kind::Upload;
    step.url = fileUrl(name);
    // In ASCII mode libcurl writes every LF as CR LF on the wire, even one that already follows
    // a CR. Handing it LF line ends makes the wire carry exactly the CR LF text given.
    std::string lineFeeds;
    if (m_type == FtpType::Ascii) {
        lineFeeds = withLineFeeds(bytes);
        bytes = lineFeeds;
    }
    step.upload.data = bytes;
    return run(step);
}

FtpResult FtpClient::putFile(const std::string& name, const std::filesystem::path& localFile)
{
    std::ifstream in(localFile, std::ios::binary);
    if (!in.is_open())
        return failed(FtpFailure::LocalFile, "cannot open " + localFile.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return failed(FtpFailure::LocalFile, "cannot read " + localFile.string());
    return put(name, bytes);
}

FtpValue<std::string> FtpClient::get(const std::string& name)
{
    FtpValue<std::string> answer;
    if (!m_connected) {
        answer.result = failed(FtpFailure::NotConnected, "not connected");
        return answer;
    }
    if (name.empty() || name.back() == '/' || isBadName(name)) {
        answer.result = failed(FtpFailure::BadName, "not a file name");
        return answer;
    }
    Step step;
    step.kind = Step::Kind::Download;
    step.url = fileUrl(name);
    answer.result = run(step);
    if (answer.ok())
        answer.value = m_type == FtpType::Ascii && sftp() ? withLineFeeds(step.received.bytes)
                                                          : std::move(step.received.bytes);
    return answer;
}

FtpResult FtpClient::getFile(const std::string& name, const std::filesystem::path& localFile)
{
    FtpValue<std::string> download = get(name);
    if (!download.ok())
        return download.result;
    // Written beside the target and renamed over it, so a failure leaves the old file whole.
    std::filesystem::path partial = localFile;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(download.value.data(), static_cast<std::streamsize>(download.value.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return failed(FtpFailure::LocalFile, "cannot write " + localFile.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, localFile, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return failed(FtpFailure::LocalFile, "cannot write " + localFile.string());
    }
    return {};
}

FtpValue<std::vector<std::string>> FtpClient::list()
{
    FtpValue<std::vector<std::string>> answer;
    if (!m_connected) {
        answer.result = failed(FtpFailure::NotConnected, "not connected");
        return answer;
    }
    Step step;
    step.kind = Step::Kind::List;
    step.url = folderUrl(m_dir);
    answer.result = run(step);
    if (!answer.ok())
        return answer;
    size_t start = 0;
    const std::string& text = step.received.bytes;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // SFTP servers name the folder itself and its parent; FTP's NLST does not.
        if (!line.empty() && line != "." && line != "..")
            answer.value.push_back(std::move(line));
        start = end + 1;
    }
    return answer;
}

void FtpClient::disconnect()
{
    if (m_busy)
        return;
    // Closing the multi handle's connections sends QUIT on the control connection.
    m_multi.reset();
    m_easy.reset();
    m_connected = false;
    m_dir.clear();
}

FtpResult FtpClient::rename(const std::string& from, const std::string& to)
{
    if (!m_connected)
        return failed(FtpFailure::NotConnected, "not connected");
    if (from.empty() || to.empty() || isBadName(from) || isBadName(to))
        return failed(FtpFailure::BadName, "not a file name");
    // The folder-command step: the commands go after libcurl has entered the current folder.
    Step step;
    step.kind = Step::Kind::FolderCommand;
    step.url = folderUrl(m_dir);
    if (sftp()) {
        step.commands.append("rename " + quotedPath(resolveFtpPath(m_dir, from)) + " "
            + quotedPath(resolveFtpPath(m_dir, to)));
    } else {
        step.commands.append("RNFR " + from);
        step.commands.append("RNTO " + to);
    }
    return run(step);
}

FtpResult FtpClient::remove(const std::string& name)
{
    if (!m_connected)
        return failed(FtpFailure::NotConnected, "not connected");
    if (name.empty() || isBadName(name))
        return failed(FtpFailure::BadName, "not a file name");
    Step step;
    step.kind = Step::Kind::FolderCommand;
    step.url = folderUrl(m_dir);
    step.commands.append(sftp() ? "rm " + quotedPath(resolveFtpPath(m_dir, name)) : "DELE " + name);
    return run(step);
}

} // namespace net
