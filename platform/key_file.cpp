// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/key_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace secret::detail {

bool placeKeyByRename(
    const QString& path, QByteArrayView key, const std::function<void(const QString& temp)>& afterWrite)
{
    if (QFileInfo::exists(path))
        return true;
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX.tmp"));
    if (!temp.open())
        return false;
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool written = temp.write(key.data(), key.size()) == key.size() && temp.flush()
        && temp.handle() >= 0
#ifdef Q_OS_UNIX
        && ::fsync(temp.handle()) == 0
#endif
        ;
    temp.close();
    if (!written)
        return false;
    if (afterWrite)
        afterWrite(temp.fileName());
    // QFile::rename refuses an existing target on every system; another process may have won.
    if (temp.rename(path)) {
        temp.setAutoRemove(false);
        return true;
    }
    return QFileInfo::exists(path);
}

bool placeKeyFile(const QString& path, QByteArrayView key)
{
#ifdef Q_OS_UNIX
    // Made with mode 0600 from the first moment, so no other user can ever read it.
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp" + QByteArray::number(static_cast<qint64>(::getpid()));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const auto size = static_cast<std::size_t>(key.size());
    const bool written = ::write(fd, key.data(), size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0;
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
    return placeKeyByRename(path, key);
#endif
}

} // namespace secret::detail
