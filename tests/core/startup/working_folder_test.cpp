// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/startup/working_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Checks which folder the program picks to work in, using real folders below a temporary one. The
// fixture points the per-user data location into that folder, so the fallback can be tested
// without touching the user's own data. The tests go through the choices: the executable's folder
// when it can be written, the per-user folder when it cannot or when an installation marker is
// found, and an empty text when neither works. They also check that the etc and data folders are
// made, and with which permissions.
class WorkingFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running with unusable paths.
        ASSERT_TRUE(m_dir.isValid());
        // Qt builds the per-user data path from these two names, so they must be set before a test
        // asks for it.
        QCoreApplication::setOrganizationName(QStringLiteral("vomra"));
        QCoreApplication::setApplicationName(QStringLiteral("ltrvo"));
        // Read before the next line replaces it; the variable belongs to the whole process, so
        // TearDown has to put it back for later tests.
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", path(QStringLiteral("userdata")).toLocal8Bit());
    }

    void TearDown() override { qputenv("XDG_DATA_HOME", m_savedDataHome); }

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

    // A folder nobody can write to, not even root: its parent is a plain file.
    QString unwritableFolder(const QString& name)
    {
        // Creating the file is enough. Below a plain file no folder can be made, so making
        // "file/program" fails whatever the permissions are.
        QFile blocker(path(name));
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        return path(name + QStringLiteral("/program"));
    }

    // Made anew for each test and deleted with the fixture, after TearDown, so the folders of one
    // test never reach the next.
    QTemporaryDir m_dir;
    QByteArray m_savedDataHome;
};

TEST_F(WorkingFolderTest, AWritableExecutableFolderIsTheWorkingFolder)
{
    const QString exe = path(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(exe));
    // The call does more than answer: it also makes the etc and data folders checked below.
    EXPECT_EQ(startup::chooseWorkingFolder(exe), exe);
    EXPECT_TRUE(QFileInfo(exe + QStringLiteral("/etc")).isDir());
    EXPECT_TRUE(QFileInfo(exe + QStringLiteral("/data")).isDir());
    // The probe that proved the folder writable is gone again.
    EXPECT_EQ(
        QDir(exe + QStringLiteral("/data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
}

TEST_F(WorkingFolderTest, AnUnwritableExecutableFolderFallsBackToThePerUserDataFolder)
{
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Stops the test before anything is written if the per-user location lies outside the
    // temporary folder.
    ASSERT_TRUE(perUser.startsWith(path(QStringLiteral("userdata")))) << perUser.toStdString();

    EXPECT_EQ(startup::chooseWorkingFolder(unwritableFolder(QStringLiteral("file"))), perUser);
    EXPECT_TRUE(QFileInfo(perUser + QStringLiteral("/data")).isDir());
    EXPECT_TRUE(QFileInfo(perUser + QStringLiteral("/etc")).isDir());
}

TEST_F(WorkingFolderTest, AnInstalledProgramUsesThePerUserFolderEvenWhereItMayWrite)
{
    // The layout of an installation: PREFIX/bin/lintravo and the marker under PREFIX/share.
    const QString bin = path(QStringLiteral("prefix/bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("prefix/share/lintravo-pro"))));
    // The marker's path is taken relative to the executable's folder, so the share folder must
    // exist before the file can be opened for writing.
    QFile marker(QDir(bin).filePath(QString::fromLatin1(startup::kInstalledMarker)));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(startup::isInstalledProgram(bin));
    // bin is writable here, so only the marker can turn the choice to the per-user folder.
    EXPECT_EQ(startup::chooseWorkingFolder(bin), perUser);
    // Nothing was made beside the executable.
    EXPECT_EQ(QDir(bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(QFileInfo(perUser + QStringLiteral("/data")).isDir());
    EXPECT_TRUE(QFileInfo(perUser + QStringLiteral("/etc")).isDir());
}

TEST_F(WorkingFolderTest, NoUsableFolderAtAllGivesAnEmptyAnswer)
{
    const QString exe = unwritableFolder(QStringLiteral("file"));
    // Replaces the value from SetUp so that the fallback is blocked too; it needs a blocker file
    // of its own name.
    qputenv("XDG_DATA_HOME", unwritableFolder(QStringLiteral("other")).toLocal8Bit());
    EXPECT_EQ(startup::chooseWorkingFolder(exe), QString());
}

} // namespace

TEST_F(WorkingFolderTest, ThePerUserFolderAndItsFoldersAreTheUsersAlone)
{
    namespace fs = std::filesystem;
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Returns the permission bits alone, so they can be compared with an exact mode.
    const auto mode = [](const QString& folder) {
        return fs::status(folder.toStdString()).permissions();
    };
    // Folders left open to others by an older version are closed as well.
    ASSERT_TRUE(QDir().mkpath(perUser + QStringLiteral("/data")));
    // Gives data mode 0755 and its parent 0711, while etc is left unmade. The check below then
    // covers both cases: existing folders are tightened to 0700, and a new one starts with it.
    fs::permissions((perUser + QStringLiteral("/data")).toStdString(), fs::perms(0755));
    fs::permissions(perUser.toStdString(), fs::perms(0711));

    ASSERT_EQ(startup::chooseWorkingFolder(unwritableFolder(QStringLiteral("file"))), perUser);
    for (const QString& folder :
        { perUser, perUser + QStringLiteral("/etc"), perUser + QStringLiteral("/data") })
        EXPECT_EQ(mode(folder), fs::perms::owner_all) << folder.toStdString();

    // A program run from a folder of its own makes its folders the same way.
    const QString exe = path(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(exe));
    ASSERT_EQ(startup::chooseWorkingFolder(exe), exe);
    // Only the two subfolders are checked; the mode of the executable's own folder is left open.
    for (const QString& folder : { exe + QStringLiteral("/etc"), exe + QStringLiteral("/data") })
        EXPECT_EQ(mode(folder), fs::perms::owner_all) << folder.toStdString();
}
