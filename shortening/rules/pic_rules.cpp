// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/pic_rules.h"

#include "platform/text_trim.h"
#include "shortening/rules/messages.h"
#include "shortening/rules/shorten_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace shortening {

namespace {

constexpr qsizetype shortestPictureUrlBytes = 10;

#ifdef Q_OS_WIN
// Windows paths that differ only in case name the same file, so the folder prefix must match
// regardless of case.
constexpr Qt::CaseSensitivity pathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif

// Written by picturePathForDisplay and recognised by picturePathOnDisk, both after converting to
// forward slashes; the two must agree on it.
const QString relativePrefix = QStringLiteral("./");

} // namespace

// One value that is blank after trimming is enough to refuse, the password included.
std::optional<QString> ftpInfoRefusal(const FtpValues& ftp)
{
    for (const QString* value : { &ftp.host, &ftp.user, &ftp.password, &ftp.path }) {
        if (text::plainTrimmed(*value).isEmpty()) {
            return msg::ftpInfoMissing.toString();
        }
    }
    return std::nullopt;
}

QString pictureDialogFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("image/picture"));
}

// Separators are converted first because QFileInfo splits at "/". A path that ends in a separator
// gives an empty name, which pictureNameRefusal then refuses.
QString pictureFileName(const QString& path)
{
    return QFileInfo(QDir::fromNativeSeparators(path)).fileName();
}

std::optional<QString> pictureNameRefusal(const QString& path)
{
    const QString name = pictureFileName(path);
    if (IncludeDByteText(name)) {
        return msg::pictureNameNotHalfWidth.toString();
    }
    // The same rule as the scripts' ".htaccess" for "images".
    static const QRegularExpression picture(
        QStringLiteral("^[^.]+\\.(png|jpe?g|gif|webp)$"), QRegularExpression::CaseInsensitiveOption);
    // "a.png" and "A.JPG" pass; "a.php.png" fails because no dot may stand before the one of the
    // extension.
    if (!picture.match(name).hasMatch()) {
        return msg::pictureTypeRefused.toString();
    }
    return std::nullopt;
}

QString picturePathForDisplay(const QString& chosenPath, const QString& programFolder)
{
    QString chosen = QDir::fromNativeSeparators(chosenPath);
    QString folder = QDir::fromNativeSeparators(programFolder);
    if (!folder.isEmpty()) {
        // The closing slash keeps a folder "C:/app" from matching "C:/app2/a.png".
        if (!folder.endsWith(QLatin1Char('/'))) {
            folder += QLatin1Char('/');
        }
        // Only a leading match is the program folder; the same letters further in belong to another
        // path, and replacing them would name a file that does not exist.
        if (chosen.startsWith(folder, pathCase)) {
            chosen = relativePrefix + chosen.mid(folder.size());
        }
    }
    return QDir::toNativeSeparators(chosen);
}

QString picturePathOnDisk(const QString& shownPath, const QString& programFolder)
{
    const QString shown = QDir::fromNativeSeparators(shownPath);
    // Undoes picturePathForDisplay: on Windows ".\image\a.png" with the folder "C:\app" becomes
    // "C:/app/image/a.png". Other paths only have their separators converted.
    if (shown.startsWith(relativePrefix)) {
        return QDir(programFolder).filePath(shown.mid(relativePrefix.size()));
    }
    return shown;
}

std::optional<QString> sizeRefusal(bool editSize, const QString& width, const QString& height)
{
    if (!editSize) {
        return std::nullopt;
    }
    // Only blankness is tested here, so "0" or "abc" gets through.
    if (text::plainTrimmed(width).isEmpty()) {
        return msg::widthMissing.toString();
    }
    if (text::plainTrimmed(height).isEmpty()) {
        return msg::heightMissing.toString();
    }
    return std::nullopt;
}

std::optional<QString> pictureUrlSource(const QString& picUrl)
{
    if (cp932ByteLength(picUrl) < shortestPictureUrlBytes) {
        return std::nullopt;
    }
    return text::plainTrimmed(picUrl);
}

QString uploadedPictureSource(const QString& scriptUrl, const QString& picPath)
{
    // No slash is added after the script URL, so it must already end in one.
    return text::plainTrimmed(scriptUrl) + QStringLiteral("images/") + pictureFileName(picPath);
}

PicOkStep picOkStep(const PicOkInput& input)
{
    using Kind = PicOkStep::Kind;
    // The size comes before the page, so a blank width is reported ahead of a missing picture on
    // either page.
    if (const std::optional<QString> refusal = sizeRefusal(input.editSize, input.width, input.height)) {
        return { Kind::Refuse, *refusal, PicFocus::Unchanged, {} };
    }
    if (input.page == PicPage::Url) {
        if (const std::optional<QString> src = pictureUrlSource(input.picUrl)) {
            return { Kind::BuildTag, {}, PicFocus::Unchanged, *src };
        }
        return { Kind::Refuse, msg::pictureUrlMissing.toString(), PicFocus::PicUrl, {} };
    }
    // isFile is false for an empty path and for a folder, so both get the same message as a file
    // that is gone.
    if (!QFileInfo(input.pictureFile).isFile()) {
        return { Kind::Refuse, msg::pictureFileMissing.toString(), PicFocus::Unchanged, {} };
    }
    if (const std::optional<QString> refusal = pictureNameRefusal(input.pictureFile)) {
        return { Kind::Refuse, *refusal, PicFocus::Unchanged, {} };
    }
    return { Kind::Upload, {}, PicFocus::Unchanged, {} };
}

QString pictureUploadFolder(const QString& ftpPath)
{
    // "/www" and "/www/" both give "/www/"; a blank path gives "/".
    QString folder = text::plainTrimmed(ftpPath);
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QStringList PictureUploadResult::messages() const
{
    if (ok()) {
        return {};
    }
    return { failure, msg::pictureUploadFailed.toString() };
}

PictureUploadResult uploadPicture(PictureFtp& ftp, const FtpValues& values, const QString& localFile)
{
    // A failed connect returns at once, without a disconnect.
    if (!ftp.connect(text::plainTrimmed(values.host), text::plainTrimmed(values.user),
            text::plainTrimmed(values.password))) {
        return { msg::ftpConnectFailed.toString() };
    }
    // Collecting the steps in a lambda gives all their failures one way out, so the disconnect
    // below runs whichever step stopped. An empty string means success, so a failing step must
    // return a text.
    const auto steps = [&]() -> QString {
        const QString folder = pictureUploadFolder(values.path);
        const QString images = folder + QStringLiteral("images");
        if (!ftp.changeDir(folder)) {
            return msg::ftpEnterFolderFailed(folder);
        }
        // Entering is tried first, so an existing folder is not created again. makeDir gets the
        // bare name and relies on the session still being in the script folder.
        if (!ftp.changeDir(images)) {
            if (!ftp.makeDir(QStringLiteral("images"))) {
                return msg::ftpMakeImagesFailed.toString();
            }
            if (!ftp.changeDir(images)) {
                return msg::ftpEnterImagesFailed.toString();
            }
        }
        const QString name = pictureFileName(localFile);
        // The remote name has no folder, so the file lands in "images" only because the session
        // has changed into it.
        if (!ftp.putBinary(localFile, name)) {
            return msg::ftpTransferFailed(name);
        }
        return {};
    };
    PictureUploadResult result { steps() };
    ftp.disconnect();
    return result;
}

} // namespace shortening
