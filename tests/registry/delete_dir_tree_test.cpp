// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "registry/installer.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

fs::path pathOf(const QTemporaryDir& dir, const char* relative)
{
    return fs::path(dir.path().toStdString()) / relative;
}

TEST(DeleteDirTree, RemovesNestedFoldersAndHiddenFiles)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const fs::path root = pathOf(work, "tmp");
    fs::create_directories(root / "a" / "b" / "c");
    fs::create_directories(root / ".hidden-folder");
    for (const fs::path& file : { root / ".htaccess", root / "index.php", root / "a" / "b" / "x.txt",
             root / ".hidden-folder" / ".file" })
        std::ofstream(file) << "x";

    registry::DeleteDirTree(work.filePath(QStringLiteral("tmp")));
    EXPECT_FALSE(fs::exists(root));
    EXPECT_TRUE(fs::exists(work.path().toStdString())) << "only the folder given goes";
}

TEST(DeleteDirTree, LinksAreRemovedTheirTargetsStay)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const fs::path outside = pathOf(work, "outside");
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "keep";
    const fs::path root = pathOf(work, "tmp");
    fs::create_directories(root);
    fs::create_directory_symlink(outside, root / "to-folder");
    fs::create_symlink(outside / "keep.txt", root / "to-file");

    registry::DeleteDirTree(work.filePath(QStringLiteral("tmp")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root)));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST(DeleteDirTree, AFolderThatIsALinkGoesAsALinkAndItsTargetKeepsEverything)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const fs::path target = pathOf(work, "precious");
    fs::create_directories(target / "sub");
    std::ofstream(target / "keep.txt") << "keep";
    std::ofstream(target / "sub" / "deep.txt") << "deep";
    fs::create_directory_symlink(target, pathOf(work, "tmp"));
    fs::create_symlink(pathOf(work, "nowhere"), pathOf(work, "dangling"));

    registry::DeleteDirTree(work.filePath(QStringLiteral("tmp")));
    registry::DeleteDirTree(work.filePath(QStringLiteral("dangling")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(pathOf(work, "tmp"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(pathOf(work, "dangling"))));
    EXPECT_TRUE(fs::exists(target / "keep.txt"));
    EXPECT_TRUE(fs::exists(target / "sub" / "deep.txt"));
}

TEST(DeleteDirTree, MissingFolderOrAFileRaisesTheSystemsError)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString missing = work.filePath(QStringLiteral("missing"));
    EXPECT_THROW(registry::DeleteDirTree(missing), registry::FolderError);

    std::ofstream(pathOf(work, "plain")) << "x";
    try {
        registry::DeleteDirTree(work.filePath(QStringLiteral("plain")));
        ADD_FAILURE() << "a file is not a folder";
    } catch (const registry::FolderError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("plain"))) << error.message().toStdString();
    }
    EXPECT_TRUE(fs::exists(pathOf(work, "plain")));
}

} // namespace
