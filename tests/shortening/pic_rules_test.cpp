// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/messages.h"
#include "shortening/rules/pic_rules.h"
#include "tests/shortening/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace shortening;

namespace {

// --- Choosing a picture ---

TEST(PictureChoice, NeedsEveryFtpValue)
{
    // With all four values filled the answer is nullopt, which in these refusal functions means
    // that nothing stands in the way; otherwise they return the message to show.
    const FtpValues complete { QStringLiteral("127.0.0.1"), QStringLiteral("user"), QStringLiteral("pw"),
        QStringLiteral("/public_html/s/") };
    EXPECT_EQ(ftpInfoRefusal(complete), std::nullopt);
    // Each round copies the complete set and blanks one member through the pointer, so every value
    // is shown to be needed by itself. A field added to FtpValues has to be added to this list by
    // hand.
    for (QString FtpValues::*field :
        { &FtpValues::host, &FtpValues::user, &FtpValues::password, &FtpValues::path }) {
        FtpValues blank = complete;
        // Blanks and tabs count as an empty value.
        blank.*field = QStringLiteral(" \t");
        EXPECT_EQ(ftpInfoRefusal(blank), msg::ftpInfoMissing.toString());
    }
}

TEST(PictureChoice, OnlyTheFileNameMustBeHalfWidth)
{
    EXPECT_EQ(pictureNameRefusal(QStringLiteral("/home/u/a-1_b.png")), std::nullopt);
    EXPECT_EQ(pictureNameRefusal(QStringLiteral("/home/u/写真/a.png")), std::nullopt);
    // The rule is wider than ASCII: half-width katakana passes, while the accented letter in
    // "café" further down is refused.
    EXPECT_EQ(pictureNameRefusal(QStringLiteral("/home/u/ｱ.png")), std::nullopt);
    EXPECT_EQ(
        pictureNameRefusal(QStringLiteral("/home/u/画像.png")), msg::pictureNameNotHalfWidth.toString());
    EXPECT_EQ(
        pictureNameRefusal(QStringLiteral("/home/u/café.png")), msg::pictureNameNotHalfWidth.toString());
}

TEST(PictureChoice, OnlyPicturesWithoutAFurtherExtensionAreTaken)
{
    // Upper and lower case of the extension make no difference.
    for (const char* name : { "a.png", "B.PNG", "c.jpg", "d.JPEG", "e.gif", "f.webp", "x_1-2.Jpg" })
        EXPECT_EQ(pictureNameRefusal(QStringLiteral("/home/u/") + QLatin1String(name)), std::nullopt) << name;
    // The list covers several reasons: types that are not taken, such as svg and bmp; a second
    // extension on either side, as in "a.php.png" and "a.png.php"; nothing before the dot or no
    // dot at all; and a closing dot after a good extension.
    for (const char* name : { "banner.php", "a.svg", "a.php.png", "a.png.php", "a.phtml", "png", ".png",
             "a.png.", "a.bmp", "a.txt", "a" })
        EXPECT_EQ(pictureNameRefusal(QStringLiteral("/home/u/") + QLatin1String(name)),
            msg::pictureTypeRefused.toString())
            << name;
}

TEST(PictureChoice, FileBelowTheProgramFolderShowsRelative)
{
    const QString program = QStringLiteral("/opt/lintravo");
    // The relative form begins with "./" and uses the separators of the platform, so it is built
    // with toNativeSeparators and not written out.
    const QString relative = QDir::toNativeSeparators(QStringLiteral("./image/picture/a.png"));
    EXPECT_EQ(picturePathForDisplay(QStringLiteral("/opt/lintravo/image/picture/a.png"), program), relative);
    EXPECT_EQ(
        picturePathForDisplay(QStringLiteral("/opt/lintravo/image/picture/a.png"), program + "/"), relative);
    // The way back: the displayed path and the program folder together give the absolute path
    // again.
    EXPECT_EQ(picturePathOnDisk(relative, program), QStringLiteral("/opt/lintravo/image/picture/a.png"));

    // A folder that merely starts with the same letters, or holds them further in, is another path.
    for (const QString& other :
        { QStringLiteral("/opt/lintravo2/a.png"), QStringLiteral("/home/u/opt/lintravo/a.png") }) {
        // Such a path is shown in full, and picturePathOnDisk must then leave it as it is and not
        // put the program folder in front.
        EXPECT_EQ(picturePathForDisplay(other, program), QDir::toNativeSeparators(other));
        EXPECT_EQ(picturePathOnDisk(picturePathForDisplay(other, program), program), other);
    }
    EXPECT_EQ(pictureDialogFolder(program), QStringLiteral("/opt/lintravo/image/picture"));
}

// --- OK: size, address, and what comes first ---

TEST(PictureSizeCheck, WidthThenHeightOnlyWhenSizeWanted)
{
    // The first argument says whether a size is wanted; if not, empty boxes are fine.
    EXPECT_EQ(sizeRefusal(false, QString(), QString()), std::nullopt);
    // Both are missing, but only the width is named because it is checked first.
    EXPECT_EQ(sizeRefusal(true, QString(), QString()), msg::widthMissing.toString());
    EXPECT_EQ(sizeRefusal(true, QStringLiteral("100"), QStringLiteral(" ")), msg::heightMissing.toString());
    EXPECT_EQ(sizeRefusal(true, QStringLiteral("1"), QStringLiteral("999")), std::nullopt);
}

TEST(PictureAddress, UrlPageNeedsMoreThanNineBytes)
{
    EXPECT_EQ(pictureUrlSource(QStringLiteral("http://")), std::nullopt);
    EXPECT_EQ(pictureUrlSource(QStringLiteral("http://ab")), std::nullopt);
    // A Japanese letter counts as two bytes here, not as the three it has in UTF-8: 7 + 2 = 9 is
    // refused, and with the "b" below it is 10 and taken.
    EXPECT_EQ(pictureUrlSource(QStringLiteral("http://あ")), std::nullopt);
    EXPECT_EQ(pictureUrlSource(QStringLiteral("http://a/b")), QStringLiteral("http://a/b"));
    EXPECT_EQ(pictureUrlSource(QStringLiteral("http://あb")), QStringLiteral("http://あb"));
    // The length counts the box as typed; the address is its trim.
    EXPECT_EQ(pictureUrlSource(QStringLiteral(" http://a/b.png\r\n")), QStringLiteral("http://a/b.png"));
}

TEST(PictureAddress, UploadedPictureSitsInImagesBesideTheScripts)
{
    // The URL loses its outer blanks but keeps its closing slash; "images/" and the bare file name
    // follow, and the local folders are dropped.
    EXPECT_EQ(uploadedPictureSource(QStringLiteral(" http://127.0.0.1:8080/s/ "),
                  QDir::toNativeSeparators(QStringLiteral("./image/picture/a.png"))),
        QStringLiteral("http://127.0.0.1:8080/s/images/a.png"));
}

// Gives the picOkStep tests one real file in a temporary folder, because the file page looks on
// the disk before it allows an upload. QTemporaryDir removes the folder together with the fixture.
class PicOk : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        picture = folder.filePath(QStringLiteral("a.png"));
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Four bytes are no complete picture, yet FilePageUploadsOnlyAnExistingFile expects an
        // upload: the decision rests on the file being there, not on its content.
        file.write("\x89PNG");
    }

    // The picture file is filled in as well, so a refusal on this page cannot come from a missing
    // file. The size stays at its default, which is not wanted.
    PicOkInput urlPage(const QString& picUrl) const
    {
        PicOkInput input;
        input.page = PicPage::Url;
        input.picUrl = picUrl;
        input.pictureFile = picture;
        return input;
    }

    QTemporaryDir folder;
    QString picture;
};

TEST_F(PicOk, SizeIsCheckedBeforeEitherPage)
{
    PicOkInput input = urlPage(QStringLiteral("http://a/b"));
    // The URL is good and width and height are empty, so the size is the only thing left to
    // refuse.
    input.editSize = true;
    const PicOkStep step = picOkStep(input);
    EXPECT_EQ(step.kind, PicOkStep::Kind::Refuse);
    EXPECT_EQ(step.message, msg::widthMissing.toString());
}

TEST_F(PicOk, UrlPageBuildsTheTagOrAsksForTheUrl)
{
    const PicOkStep built = picOkStep(urlPage(QStringLiteral("http://a/b.png")));
    EXPECT_EQ(built.kind, PicOkStep::Kind::BuildTag);
    EXPECT_EQ(built.src, QStringLiteral("http://a/b.png"));

    const PicOkStep refused = picOkStep(urlPage(QStringLiteral("http://")));
    EXPECT_EQ(refused.kind, PicOkStep::Kind::Refuse);
    EXPECT_EQ(refused.message, msg::pictureUrlMissing.toString());
    // Besides the message the step names the box to return to, which the dialog has to focus.
    EXPECT_EQ(refused.focus, PicFocus::PicUrl);
}

TEST_F(PicOk, FilePageUploadsOnlyAnExistingFile)
{
    PicOkInput input;
    input.page = PicPage::File;
    // The size is wanted and complete, so that check passes and the file is what gets judged.
    input.editSize = true;
    input.width = QStringLiteral("100");
    input.height = QStringLiteral("100");
    // An empty path, a file that is not there, and a folder: the last one exists, so mere
    // existence is not enough.
    for (const QString& missing : { QString(), folder.filePath(QStringLiteral("gone.png")), folder.path() }) {
        input.pictureFile = missing;
        const PicOkStep step = picOkStep(input);
        EXPECT_EQ(step.kind, PicOkStep::Kind::Refuse);
        EXPECT_EQ(step.message, msg::pictureFileMissing.toString());
    }
    input.pictureFile = picture;
    EXPECT_EQ(picOkStep(input).kind, PicOkStep::Kind::Upload);
}

// --- The upload's order of FTP steps and its messages ---

// An FTP server as the upload sees it: a set of existing folders, answers scripted per step.
class ScriptedFtp final : public PictureFtp
{
public:
    bool connect(const QString& host, const QString& user, const QString& password) override
    {
        // Each method notes its call before it can fail, so the list also holds the attempts that
        // were refused.
        calls << "connect " + host + " " + user + " " + password;
        return !failConnect;
    }
    bool changeDir(const QString& path) override
    {
        calls << "cd " + path;
        // Paths are compared as plain text, so one with a closing slash and one without are
        // different folders. After a refusal the current folder stays as it was.
        if (!folders.contains(path)) {
            return false;
        }
        current = path;
        return true;
    }
    bool makeDir(const QString& name) override
    {
        calls << "mkdir " + name;
        if (failMakeDir) {
            return false;
        }
        // With makeDirIsLost the answer is still yes, and only the next change into the folder
        // fails.
        if (!makeDirIsLost) {
            // Joined without a slash, which works because the script folder is entered with one:
            // "/public_html/s/" and "images" give the very path the upload then enters.
            folders.insert(current + name);
        }
        return true;
    }
    bool putBinary(const QString& localFile, const QString& remoteName) override
    {
        // Here a slash is added, since images is entered without one.
        calls << "put " + localFile + " as " + current + "/" + remoteName;
        return !failPut;
    }
    void disconnect() override { calls << QStringLiteral("disconnect"); }

    // At the start the script folder exists and images does not.
    QSet<QString> folders { QStringLiteral("/public_html/s/") };
    QString current;
    bool failConnect = false;
    bool failMakeDir = false;
    bool makeDirIsLost = false; // the server says yes but the folder never appears
    bool failPut = false;
    QStringList calls;
};

// Every value has blanks around it and the path lacks its closing slash. The expected calls show
// them trimmed, the password too, and the slash added.
const FtpValues ftpValues { QStringLiteral(" 127.0.0.1 "), QStringLiteral(" user "), QStringLiteral(" pw "),
    QStringLiteral(" /public_html/s ") };
const QString local = QStringLiteral("/home/u/a.png");

TEST(PictureUpload, CreatesImagesWhenMissing)
{
    ScriptedFtp ftp;
    const PictureUploadResult result = uploadPicture(ftp, ftpValues, local);
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.messages().isEmpty());
    // Comparing the whole list fixes the order: images is tried first and made only after that
    // attempt failed, then entered again, and the connection is closed last.
    EXPECT_EQ(ftp.calls,
        QStringList({ "connect 127.0.0.1 user pw", "cd /public_html/s/", "cd /public_html/s/images",
            "mkdir images", "cd /public_html/s/images", "put /home/u/a.png as /public_html/s/images/a.png",
            "disconnect" }));
}

TEST(PictureUpload, UsesExistingImagesUnchanged)
{
    ScriptedFtp ftp;
    // Written without a closing slash, the way the upload asks for it.
    ftp.folders.insert(QStringLiteral("/public_html/s/images"));
    EXPECT_TRUE(uploadPicture(ftp, ftpValues, local).ok());
    EXPECT_FALSE(ftp.calls.contains(QStringLiteral("mkdir images")));
}

struct FailureCase
{
    const char* situation;
    // Found by GoogleTest through the argument type; without it a failing case would be printed as
    // raw bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.situation; }
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*arrange)(ScriptedFtp&);
    QString message;
    // False only for the refused connection, where there is nothing to close.
    bool disconnects;
    bool putTried;
};

class PictureUploadFailure : public testing::TestWithParam<FailureCase>
{
};

TEST_P(PictureUploadFailure, ShowsTheStepsMessageThenTheGeneralOne)
{
    ScriptedFtp ftp;
    GetParam().arrange(ftp);
    const PictureUploadResult result = uploadPicture(ftp, ftpValues, local);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.messages(), QStringList({ GetParam().message, msg::pictureUploadFailed.toString() }));
    // last() needs a list that is not empty, which holds because the connection attempt is always
    // noted first.
    EXPECT_EQ(ftp.calls.last() == QStringLiteral("disconnect"), GetParam().disconnects);
    // The transfer is tried once at most and not repeated after a refusal.
    EXPECT_EQ(ftp.calls.filter(QStringLiteral("put ")).size(), GetParam().putTried ? 1 : 0);
}

// The values follow the order of the fields: situation, arrangement, message, disconnects,
// putTried. The test names are built from the index because the situations contain spaces, which
// GoogleTest does not allow in names.
INSTANTIATE_TEST_SUITE_P(Cases, PictureUploadFailure,
    testing::Values(FailureCase { "connection refused", [](ScriptedFtp& f) { f.failConnect = true; },
                        msg::ftpConnectFailed.toString(), false, false },
        FailureCase { "script folder missing", [](ScriptedFtp& f) { f.folders.clear(); },
            QStringLiteral("ディレクトリ移動に失敗しました\n/public_html/s/"), true, false },
        FailureCase { "images cannot be made", [](ScriptedFtp& f) { f.failMakeDir = true; },
            msg::ftpMakeImagesFailed.toString(), true, false },
        FailureCase { "images made but not enterable", [](ScriptedFtp& f) { f.makeDirIsLost = true; },
            msg::ftpEnterImagesFailed.toString(), true, false },
        FailureCase { "transfer refused", [](ScriptedFtp& f) { f.failPut = true; },
            QStringLiteral("転送失敗[a.png]"), true, true }),
    [](const testing::TestParamInfo<FailureCase>& info) { return "case" + std::to_string(info.index); });

TEST(PictureUpload, FolderGetsItsClosingSlashOnce)
{
    // The missing slash is added after trimming, and one that is already there is not doubled.
    EXPECT_EQ(pictureUploadFolder(QStringLiteral(" /public_html/s ")), QStringLiteral("/public_html/s/"));
    EXPECT_EQ(pictureUploadFolder(QStringLiteral("/public_html/s/")), QStringLiteral("/public_html/s/"));
}

// --- Start values, kept between openings ---

TEST(PicDialog, StartUrlIsRefused)
{
    // Ties the start value to the length rule: pressing OK on an untouched URL page must ask for
    // an address and not build a tag.
    EXPECT_EQ(pictureUrlSource(PicDialogState().picUrl), std::nullopt);
}

} // namespace
