// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/ftp_host_key.h"

#include "platform/curl_handle.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace net {

namespace {

// An SSH key blob starts with its type name as a length-prefixed string.
std::string keyTypeOf(std::string_view blob)
{
    // A blob too short for the four-byte length prefix gives an empty type name, and so does each
    // failed check below.
    if (blob.size() < 4)
        return {};
    const auto byte = [&blob](size_t i) {
        return static_cast<unsigned char>(blob[i]);
    };
    // The prefix is big-endian: bytes 00 00 00 0B give 11, so the name is the 11 bytes from offset
    // 4, as in "ssh-ed25519". Reading through unsigned char keeps a byte of 0x80 or more from
    // being sign-extended.
    const size_t length
        = (size_t(byte(0)) << 24) | (size_t(byte(1)) << 16) | (size_t(byte(2)) << 8) | byte(3);
    // The limit of 64 is tested before 4 + length is computed, so a huge prefix cannot make that
    // sum wrap around.
    if (length == 0 || length > 64 || blob.size() < 4 + length)
        return {};
    return std::string(blob.substr(4, length));
}

// libcurl calls this with the server's key before it logs in. Only an exact match lets the
// connection go on; any other result leaves the key in check->refused and ends it.
int checkKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* argument)
{
    auto* check = static_cast<HostKeyCheck*>(argument);
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    FtpPeer& peer = check->refused;
    // Whatever is neither a match nor a mismatch counts as new, a host missing from the file
    // included.
    peer.kind = match == CURLKHMATCH_MISMATCH ? FtpPeer::Kind::ChangedHostKey : FtpPeer::Kind::NewHostKey;
    if (found && found->key) {
        // libcurl hands the raw blob with its length, or base64 text when the length is 0.
        const QByteArray blob = found->len > 0 ? QByteArray(found->key, static_cast<qsizetype>(found->len))
                                               : QByteArray::fromBase64(QByteArray(found->key));
        const std::string_view bytes(blob.constData(), static_cast<size_t>(blob.size()));
        peer.keyType = keyTypeOf(bytes);
        peer.keyBase64 = blob.toBase64().toStdString();
        peer.fingerprint = sshFingerprint(bytes);
    }
    // With a plain reject libcurl adds nothing to the known-hosts file; that is left to
    // addKnownHost.
    return CURLKHSTAT_REJECT;
}

} // namespace

std::string sshFingerprint(std::string_view keyBlob)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(keyBlob.data(), static_cast<qsizetype>(keyBlob.size())), QCryptographicHash::Sha256);
    return "SHA256:" + digest.toBase64(QByteArray::OmitTrailingEquals).toStdString();
}

std::string knownHostsLine(const std::string& host, int port, const FtpPeer& key)
{
    const std::string name = port == 22 ? host : "[" + host + "]:" + std::to_string(port);
    return name + " " + key.keyType + " " + key.keyBase64;
}

bool addKnownHost(const std::string& file, const std::string& line)
{
    const QString path = QString::fromStdString(file);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile out(path);
    // This has to be read before open(), because opening for append creates a missing file and the
    // mode would then not be set.
    const bool fresh = !out.exists();
    if (!out.open(QIODevice::Append))
        return false;
    if (fresh)
        out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray bytes = QByteArray::fromStdString(line + "\n");
    // The flush brings a write error, such as a full disk, into the return value; the destructor
    // could not report it.
    return out.write(bytes) == bytes.size() && out.flush();
}

// libcurl copies the file name but keeps the bare pointer to check, so check must stay alive and
// in place while easy runs transfers. Clearing refused first keeps a key from an earlier attempt
// from being taken for this one.
void useHostKeyCheck(CurlEasy& easy, HostKeyCheck& check)
{
    check.refused = {};
    easy.set(CURLOPT_SSH_KNOWNHOSTS, check.knownHostsFile.c_str(), "CURLOPT_SSH_KNOWNHOSTS");
    easy.set(CURLOPT_SSH_KEYFUNCTION, &checkKey, "CURLOPT_SSH_KEYFUNCTION");
    easy.set(CURLOPT_SSH_KEYDATA, static_cast<void*>(&check), "CURLOPT_SSH_KEYDATA");
    // Only password and keyboard-interactive logins are offered, so no key file or agent takes
    // part.
    easy.set(CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD),
        "CURLOPT_SSH_AUTH_TYPES");
}

} // namespace net
