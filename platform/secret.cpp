// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/secret.h"

#include "platform/key_file.h"
#include "platform/private_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>
#include <mutex>
#include <optional>
#include <sodium.h>

namespace secret {

namespace {

// Seals strings with a per-user key kept in a file, and opens them again. protect and unprotect
// lock one process-wide cache, get the key from userKey and hold the lock until they are done,
// because userKey returns a pointer into that cache. Sealing may create the key file; opening may
// not. Temporary buffers that held the key are zeroed after use. setKeyFolder changes the folder
// and drops the cached key, so the next call reads from the new place.
constexpr auto keyFileName = "ltrvo.key";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// The mutex guards the other three fields. cachedFor names the folder the key was read from, so a
// key is not reused after the folder in effect has changed.
struct KeyCache
{
    std::mutex mutex;
    QString folder; // empty: the default folder
    QString cachedFor;
    std::optional<Key> key;

    // std::array does not clear its bytes when destroyed, so the key is zeroed here before its
    // memory is released.
    ~KeyCache()
    {
        if (key)
            sodium_memzero(key->data(), key->size());
    }
};

KeyCache& cache()
{
    static KeyCache instance;
    return instance;
}

// sodium_init returns 0 the first time, 1 when already initialised and -1 on failure, hence the
// test for >= 0. The static keeps the result, a failure included, for the life of the process.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vomra");
}

// The caller must hold the mutex. Code that already holds it uses this instead of keyFolder(),
// which would lock the same non-recursive mutex again.
QString folderLocked(const KeyCache& c)
{
    return c.folder.isEmpty() ? defaultFolder() : c.folder;
}

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Reads an existing key file; a file of the wrong size is damaged and never replaced, because a
// new key would make every stored password unreadable.
std::optional<Key> readKey(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("パスワード保護の鍵ファイルを読めません: %1")
                     .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    // Asks for one byte more than a key so that an overlong file is noticed: with a 32-byte key, a
    // longer file yields 33 bytes and fails the size check, as a short one does.
    QByteArray bytes = file.read(crypto_secretbox_KEYBYTES + 1);
    if (bytes.size() != static_cast<qsizetype>(crypto_secretbox_KEYBYTES)) {
        sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
        *error = QStringLiteral("パスワード保護の鍵ファイルが壊れています: %1")
                     .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    // Qt may report the current user's access in the User bits beside the Owner bits, so both sets
    // are masked out. Any bit left over, such as group read from mode 0640, resets the file to
    // owner read and write.
    if ((file.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        file.setPermissions(ownerOnly);
    Key key;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
    return key;
}

// Writes a fresh key so that no other user can read it at any moment, and never over a key that
// another process has just made.
bool writeNewKey(const QString& folder, const QString& path, const Key& key)
{
    // The folder has to exist before the key file can be placed in it.
    if (!files::makePrivateFolder(folder))
        return false;
    return detail::placeKeyFile(
        path, QByteArrayView(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(key.size())));
}

// The user's key; with create, made on first use. Caller holds the cache mutex.
const Key* userKey(KeyCache& c, bool create, QString* error)
{
    const QString folder = folderLocked(c);
    // A hit needs both a key and the same folder. A cached key also implies that libsodium is
    // ready, since the cache is filled only after the check below.
    if (c.key && c.cachedFor == folder)
        return &*c.key;
    if (!sodiumReady()) {
        *error = QStringLiteral("暗号ライブラリを初期化できません.");
        return nullptr;
    }
    const QString path = folder + QLatin1Char('/') + QLatin1String(keyFileName);
    if (!QFileInfo::exists(path)) {
        if (!create) {
            *error = QStringLiteral("パスワード保護の鍵ファイルがありません: %1")
                         .arg(QDir::toNativeSeparators(path));
            return nullptr;
        }
        Key fresh;
        randombytes_buf(fresh.data(), fresh.size());
        const bool placed = writeNewKey(folder, path, fresh);
        // Wiped whether or not the file was placed; the key put to use is the one read back below.
        sodium_memzero(fresh.data(), fresh.size());
        if (!placed) {
            *error = QStringLiteral("パスワード保護の鍵ファイルを作成できません: %1")
                         .arg(QDir::toNativeSeparators(path));
            return nullptr;
        }
    }
    // Read back what is on disk: another process may have placed its key first.
    std::optional<Key> key = readKey(path, error);
    if (!key)
        return nullptr;
    // Zeroes the key of the previous folder before the assignment replaces it.
    if (c.key)
        sodium_memzero(c.key->data(), c.key->size());
    c.key = key;
    sodium_memzero(key->data(), key->size());
    c.cachedFor = folder;
    // Points into the cache, so it stays good only while the caller keeps the mutex: setKeyFolder
    // or a reload for another folder wipes these bytes.
    return &*c.key;
}

QString prefix()
{
    return QString::fromUtf16(kPrefix);
}

} // namespace

void setKeyFolder(const QString& folder)
{
    KeyCache& c = cache();
    std::lock_guard lock(c.mutex);
    c.folder = folder;
    if (c.key)
        sodium_memzero(c.key->data(), c.key->size());
    // reset() only marks the optional as empty, which is why the bytes are zeroed first.
    c.key.reset();
    c.cachedFor.clear();
}

QString keyFolder()
{
    KeyCache& c = cache();
    std::lock_guard lock(c.mutex);
    return folderLocked(c);
}

bool isProtected(QStringView value)
{
    return value.startsWith(prefix());
}

// On failure text stays empty and error holds the reason, so callers check ok() before storing the
// result.
ProtectResult protect(const QString& plain)
{
    ProtectResult result;
    KeyCache& c = cache();
    std::lock_guard lock(c.mutex);
    const Key* key = userKey(c, true, &result.error);
    if (!key)
        return result;

    QByteArray message = plain.toUtf8();
    // Layout is nonce, tag, cipher text. With a 24-byte nonce and a 16-byte tag, a 5-byte password
    // gives 45 bytes, which is 60 base64 characters after the prefix.
    QByteArray sealed(
        static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(),
        '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A nonce must not repeat under one key. Drawing a new one for each call also makes the same
    // password seal to a different text each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char*>(message.constData()),
        static_cast<unsigned long long>(message.size()), nonce, key->data());
    sodium_memzero(message.data(), static_cast<std::size_t>(message.size()));
    result.text = prefix() + QString::fromLatin1(sealed.toBase64());
    return result;
}

UnprotectResult unprotect(const QString& stored)
{
    // Starts with the stored value as text, so every early return below hands it back unchanged;
    // only the status differs.
    UnprotectResult result { stored, UnprotectResult::Status::Plain };
    if (!isProtected(stored))
        return result;
    result.status = UnprotectResult::Status::Failed;

    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(prefix().size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    constexpr auto overhead = static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    // Anything shorter than nonce plus tag would give the message buffer a negative size. Exactly
    // that length is accepted and stands for an empty password.
    if (!decoded || decoded.decoded.size() < overhead)
        return result;

    KeyCache& c = cache();
    std::lock_guard lock(c.mutex);
    QString ignored;
    // Does not create a key: a fresh one could not open a value sealed earlier.
    const Key* key = userKey(c, false, &ignored);
    if (!key)
        return result;

    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    QByteArray message(decoded.decoded.size() - overhead, '\0');
    // Checks the tag before decrypting; a non-zero result means another key or altered bytes, and
    // the message buffer is then not used.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
            nonce + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(decoded.decoded.size()) - crypto_secretbox_NONCEBYTES, nonce,
            key->data())
        != 0)
        return result;
    result.text = QString::fromUtf8(message);
    sodium_memzero(message.data(), static_cast<std::size_t>(message.size()));
    result.status = UnprotectResult::Status::Decrypted;
    return result;
}

// Looks at the key file afresh instead of recalling an earlier failure. It must be called without
// the cache mutex, which keyFolder() takes. The last reason is reached by elimination: the file
// exists, is readable and has the right size.
QString unreadableReason()
{
    const QString path = keyFolder() + QLatin1Char('/') + QLatin1String(keyFileName);
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("このユーザーの鍵ファイル「%1」がありません.").arg(shown);
    if (!info.isReadable() || info.size() != static_cast<qint64>(crypto_secretbox_KEYBYTES))
        return QStringLiteral("このユーザーの鍵ファイル「%1」が壊れているか読めません.").arg(shown);
    return QStringLiteral("このユーザーの鍵ファイル「%1」がパスワードを保存したときの鍵と違います.")
        .arg(shown);
}

} // namespace secret
