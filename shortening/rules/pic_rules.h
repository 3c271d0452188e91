// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The rules of the image dialog: choosing a picture, the size, the picture's address, the upload
// into the folder "images" beside the scripts, and what the dialog keeps between openings.

#include <QString>
#include <QStringList>

#include <optional>

namespace shortening {

// Start values of the dialog, set once when it is created; it is not reset when opened again.
inline constexpr int pictureSizeMinimum = 1;
inline constexpr int pictureSizeMaximum = 999;

enum class PicPage
{
    File, // "ファイルから"
    Url, // "URLから"
};

struct PicDialogState
{
    QString picPath; // ePIC; the preview is empty with it
    bool editSize = false; // the size boxes and their arrows are enabled exactly when this is on
    QString width = QStringLiteral("100");
    QString height = QStringLiteral("100");
    QString picUrl = QStringLiteral("http://");
    PicPage page = PicPage::File;
};

// The FTP values of the selected server, as stored; every rule here trims them itself.
struct FtpValues
{
    QString host;
    QString user;
    QString password;
    QString path;
};

// "参照": a picture can be chosen only for a server whose FTP data is complete.
std::optional<QString> ftpInfoRefusal(const FtpValues& ftp);

// The first folder of the picture file dialog.
QString pictureDialogFolder(const QString& programFolder);

// The file name without its folder.
QString pictureFileName(const QString& path);
// A picture whose file name holds a double-byte character is refused, and so is any file
// but a png, jpg, jpeg, gif or webp picture whose name has no other extension: the server
// serves nothing else under "images", and an uploaded script must never run there. An svg
// can carry script.
std::optional<QString> pictureNameRefusal(const QString& path);

// A chosen file below the program folder is shown relative to it, starting with "." and the
// separator, so the dialog reads the same wherever the program is installed.
QString picturePathForDisplay(const QString& chosenPath, const QString& programFolder);
// The file a shown path names: a path relative to the program folder is resolved against it.
QString picturePathOnDisk(const QString& shownPath, const QString& programFolder);

// OK with the size wanted: both boxes must hold something.
std::optional<QString> sizeRefusal(bool editSize, const QString& width, const QString& height);

// The URL page's address, trimmed; nullopt for a box of 9 bytes or fewer, such as the "http://"
// it starts with.
std::optional<QString> pictureUrlSource(const QString& picUrl);
// The address of an uploaded picture: the script URL, "images/" and the file name.
QString uploadedPictureSource(const QString& scriptUrl, const QString& picPath);

enum class PicFocus
{
    Unchanged,
    PicUrl,
};

struct PicOkInput
{
    bool editSize = false;
    QString width;
    QString height;
    PicPage page = PicPage::File;
    QString picUrl;
    QString pictureFile; // ePIC resolved with picturePathOnDisk
};

struct PicOkStep
{
    enum class Kind
    {
        Refuse, // show message, keep the dialog open
        BuildTag, // src is known: build the tag and close
        Upload, // upload pictureFile; on success the src is uploadedPictureSource
    };
    Kind kind = Kind::Refuse;
    QString message;
    PicFocus focus = PicFocus::Unchanged;
    QString src;
};

// What OK does first, from the dialog's inputs, in the checks' order.
PicOkStep picOkStep(const PicOkInput& input);

// The FTP steps of the upload, as the dialog's FTP client provides them. Each returns false when
// its step failed.
class PictureFtp
{
public:
    virtual ~PictureFtp() = default;
    virtual bool connect(const QString& host, const QString& user, const QString& password) = 0;
    virtual bool changeDir(const QString& path) = 0;
    virtual bool makeDir(const QString& name) = 0;
    // Binary type (TYPE I); an existing file of that name is replaced.
    virtual bool putBinary(const QString& localFile, const QString& remoteName) = 0;
    virtual void disconnect() = 0;
};

// The folder of the scripts on the FTP server, with a closing "/".
QString pictureUploadFolder(const QString& ftpPath);

struct PictureUploadResult
{
    QString failure; // the message of the step that failed; empty on success
    bool ok() const { return failure.isEmpty(); }
    // What the user sees after a failure, in order: the step's message, then the general one.
    QStringList messages() const;
};

// Uploads localFile into "images" below the FTP path, creating the folder when missing. Disconnects
// before returning whenever the connection was made.
PictureUploadResult uploadPicture(PictureFtp& ftp, const FtpValues& values, const QString& localFile);

} // namespace shortening
