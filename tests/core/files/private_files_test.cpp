// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The program's own files hold the user's servers and passwords: whatever the program writes
// there, and the folders it makes for them, no other user of the machine may read. Checked on
// the files the program really writes, also over those an older version left open.

#include "core/files/category_list.h"
#include "core/files/installer_option.h"
#include "core/files/server_list.h"
#include "core/settings/settings_store.h"
#include "platform/secret.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace fs = std::filesystem;

namespace {

// Checks the permission bits of the files and folders the program writes: 0600 for files, 0700 for
// folders, compared exactly. The table of saved files runs through two tests, one from an empty
// working folder and one over files made readable to everyone beforehand. Settings and the key
// folder have tests of their own. main() must point XDG_CONFIG_HOME at a temporary folder before
// the tests run, or the settings test would look in the user's real configuration.
constexpr fs::perms kFile = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kFolder = fs::perms::owner_all;

// The folder the run's per-user folders live in, set before anything reads them.
QTemporaryDir* userHome = nullptr;

// A missing path does not throw but gives perms::unknown, which equals neither constant, so an
// unwritten file fails the comparison.
fs::perms mode(const QString& path)
{
    return fs::status(path.toStdString()).permissions();
}

// A file or folder as an older version left it: readable by everyone.
void openToOthers(const QString& path, bool folder)
{
    if (folder)
        ASSERT_TRUE(QDir().mkpath(path));
    else {
        // Append creates the file if needed without emptying one that is there.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
    }
    // Set explicitly, since the mode given at creation depends on the umask of whoever runs the
    // tests.
    fs::permissions(path.toStdString(), folder ? fs::perms(0755) : fs::perms(0644));
}

// A file to check and the call that writes it. The name becomes part of the test's name, so it
// must be unique.
struct SavedFile
{
    const char* name;
    const char* relative; // in the working folder
    std::function<files::SaveResult(const QString& work)> save;
};

void PrintTo(const SavedFile& file, std::ostream* out)
{
    *out << file.relative;
}

ServerEntry server()
{
    return ServerEntry { QStringLiteral("サーバー"), QStringLiteral("http://127.0.0.1/s/"),
        QStringLiteral("secret"), QStringLiteral("127.0.0.1"), QStringLiteral("user"),
        QStringLiteral("ftp-secret"), QStringLiteral("/public_html/s") };
}

// The list and its backup share one call: a single saveServerList, even in an empty folder, must
// leave both files behind.
const SavedFile kSavedFiles[] = {
    { "server list", "data/server.lst",
        [](const QString& work) {
            return files::saveServerList(work, { server() });
        } },
    { "server backup", "data/server.bak",
        [](const QString& work) {
            return files::saveServerList(work, { server() });
        } },
    { "category list", "data/category.lst",
        [](const QString& work) {
            return files::saveCategories(work, { QStringLiteral("未選択") });
        } },
    { "installer option", "etc/config.ini",
        [](const QString& work) {
            return files::writeAutoInstall(work, true);
        } },
};

class SavedFileTest : public ::testing::TestWithParam<SavedFile>
{
protected:
    // Makes neither data nor etc, so the folder mode checked afterwards is the one the save itself
    // gave.
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        secret::setKeyFolder(m_work.filePath(QStringLiteral("key")));
    }

    QString path(const char* relative) const { return m_work.filePath(QString::fromLatin1(relative)); }

    QTemporaryDir m_work;
};

} // namespace

TEST_P(SavedFileTest, IsWrittenForTheOwnerAloneInAFolderOfTheOwnersAlone)
{
    const SavedFile& file = GetParam();
    const QString written = path(file.relative);
    ASSERT_TRUE(file.save(m_work.path()).ok());
    EXPECT_EQ(mode(written), kFile);
    EXPECT_EQ(mode(QFileInfo(written).absolutePath()), kFolder);
}

TEST_P(SavedFileTest, AFileAnOlderVersionLeftOpenIsClosedAtTheNextSave)
{
    const SavedFile& file = GetParam();
    const QString written = path(file.relative);
    // The folder comes first, because the file cannot be created without it.
    openToOthers(QFileInfo(written).absolutePath(), true);
    openToOthers(written, false);
    ASSERT_TRUE(file.save(m_work.path()).ok());
    EXPECT_EQ(mode(written), kFile);
    EXPECT_EQ(mode(QFileInfo(written).absolutePath()), kFolder);
}

// Four files through two tests make eight runs; "server list" is named "server_list", as
// GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(OwnFiles, SavedFileTest, ::testing::ValuesIn(kSavedFiles),
    [](const ::testing::TestParamInfo<SavedFile>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(SettingsFile, TheUsersStoreAndItsFolderAreTheUsersAlone)
{
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vomra");
    // Stops before anything is written or loosened if the redirection in main() did not take
    // effect.
    ASSERT_TRUE(folder.startsWith(userHome->path())) << folder.toStdString();
    // Only asks Qt for the path of the store's file; the next line makes sure it lies directly in
    // the folder under test.
    const QString file = QSettings(QStringLiteral("vomra"), QStringLiteral("ltrvo")).fileName();
    ASSERT_EQ(QFileInfo(file).absolutePath(), folder);

    // Made fresh.
    {
        settings::SettingsStore store;
        ASSERT_TRUE(store.writeSelectorPosition(1).ok());
    }
    EXPECT_EQ(mode(folder), kFolder);
    EXPECT_EQ(mode(file), kFile);

    // As an older version left them.
    fs::permissions(folder.toStdString(), fs::perms(0755));
    // Loosened only after the first store is gone, so that the second one meets open permissions
    // when it is constructed.
    fs::permissions(file.toStdString(), fs::perms(0644));
    {
        settings::SettingsStore store;
        // Constructing the store must already close the folder. The file's mode is checked only
        // after the write.
        EXPECT_EQ(mode(folder), kFolder) << "closed before the store writes anything";
        ASSERT_TRUE(store.writeSelectorPosition(2).ok());
    }
    EXPECT_EQ(mode(file), kFile);
}

TEST(KeyFolder, IsMadeForTheOwnerAlone)
{
    QTemporaryDir work;
    // Two levels that do not exist yet: the parent made on the way must be as closed as the key
    // folder itself.
    const QString folder = work.filePath(QStringLiteral("config/vomra"));
    secret::setKeyFolder(folder);
    // Protecting a text needs the key, so after this call the folder must exist.
    ASSERT_TRUE(secret::protect(QStringLiteral("password")).ok());
    EXPECT_EQ(mode(work.filePath(QStringLiteral("config"))), kFolder);
    EXPECT_EQ(mode(folder), kFolder);
}

int main(int argc, char** argv)
{
    // Lives until RUN_ALL_TESTS has returned, so userHome stays valid throughout and the folder is
    // removed at the end.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    userHome = &home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
