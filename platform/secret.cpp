// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/secret.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>
#include <mutex>
#include <optional>
#include <sodium.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace secret {

namespace {

constexpr auto keyFileName = "ltrvo.key";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

struct KeyCache
{
    std::mutex mutex;
    QString folder; // empty: the default folder
    QString cachedFor;
    std::optional<Key> key;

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

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vomra");
}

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
    QByteArray bytes = file.read(crypto_secretbox_KEYBYTES + 1);
    if (bytes.size() != static_cast<qsizetype>(crypto_secretbox_KEYBYTES)) {
        sodium_memzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
        *error = QStringLiteral("パスワード保護の鍵ファイルが壊れています: %1")
                     .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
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
    if (!QDir().mkpath(folder))
        return false;
#ifdef Q_OS_UNIX
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp" + QByteArray::number(static_cast<qint64>(::getpid()));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const bool written
        = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    bool placed = false;
    if (written) {
        placed = ::link(temp.constData(), target.constData()) == 0 || errno == EEXIST;
        // A file system without hard links: take the plain rename.
        if (!placed)
            placed = ::rename(temp.constData(), target.constData()) == 0;
    }
    ::unlink(temp.constData());
    return placed;
#else
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(path);
    file.setPermissions(ownerOnly);
    const bool ok = file.write(reinterpret_cast<const char*>(key.data()), static_cast<qint64>(key.size()))
        == static_cast<qint64>(key.size());
    file.close();
    if (!ok)
        file.remove();
    return ok;
#endif
}

// The user's key; with create, made on first use. Caller holds the cache mutex.
const Key* userKey(KeyCache& c, bool create, QString* error)
{
    const QString folder = folderLocked(c);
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
    if (c.key)
        sodium_memzero(c.key->data(), c.key->size());
    c.key = key;
    sodium_memzero(key->data(), key->size());
    c.cachedFor = folder;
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

ProtectResult protect(const QString& plain)
{
    ProtectResult result;
    KeyCache& c = cache();
    std::lock_guard lock(c.mutex);
    const Key* key = userKey(c, true, &result.error);
    if (!key)
        return result;

    QByteArray message = plain.toUtf8();
    QByteArray sealed(
        static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(),
        '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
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
    UnprotectResult result { stored, UnprotectResult::Status::Plain };
    if (!isProtected(stored))
        return result;
    result.status = UnprotectResult::Status::Failed;

    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(prefix().size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    constexpr auto overhead = static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    if (!decoded || decoded.decoded.size() < overhead)
        return result;

    KeyCache& c = cache();
    std::lock_guard lock(c.mutex);
    QString ignored;
    const Key* key = userKey(c, false, &ignored);
    if (!key)
        return result;

    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    QByteArray message(decoded.decoded.size() - overhead, '\0');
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

} // namespace secret
