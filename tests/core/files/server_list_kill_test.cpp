// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The program killed (SIGKILL) at random moments while it saves the server list: what is left
// is always the old list or the new one, never a torn one, and the key is whole or absent.

#include "core/files/server_list.h"
#include "platform/secret.h"
#include "tests/core/files/files_test_support.h"
#include "tests/core/files/server_list_kill_lists.h"

#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <random>
#include <thread>

#ifndef SERVER_LIST_SAVER
#error "SERVER_LIST_SAVER is set by the build"
#endif

namespace {

class ServerListKillTest : public WorkFolder
{
protected:
    // Empty when the file is absent or holds one of the two lists; else what is wrong.
    std::string check(const char16_t* relative, const QString& keyFolder) const
    {
        if (!exists(QString::fromUtf16(relative)))
            return {};
        secret::setKeyFolder(keyFolder); // the saver's key, read afresh
        const files::ServerListLoad loaded = files::loadServerList(work());
        if (!loaded.report.ok() || !loaded.unreadablePasswords.isEmpty())
            return "unreadable: " + loaded.report.message().toStdString();
        if (loaded.entries != kill_lists::list('a') && loaded.entries != kill_lists::list('b'))
            return "torn: " + std::to_string(loaded.entries.size()) + " entries";
        return {};
    }
};

TEST_F(ServerListKillTest, KilledWhileSavingLeavesTheOldOrTheNewList)
{
    const QString keyFolder = path(QStringLiteral("key"));
    const QString keyFile = keyFolder + QStringLiteral("/ltrvo.key");
    std::mt19937 random(20261221);
    int killedWithAList = 0;
    for (int round = 0; round < 200; ++round) {
        // Some rounds start afresh without a key, so that kills also land while it is made.
        if (round % 50 == 0) {
            QFile::remove(keyFile);
            QFile::remove(path(QString::fromUtf16(files::kServerListPath)));
            QFile::remove(path(QString::fromUtf16(files::kServerBackupPath)));
        }
        QProcess saver;
        saver.start(QStringLiteral(SERVER_LIST_SAVER), { work(), keyFolder });
        ASSERT_TRUE(saver.waitForStarted()) << saver.errorString().toStdString();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        saver.kill();
        ASSERT_TRUE(saver.waitForFinished());
        ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit)
            << "the saver stopped by itself: " << saver.readAllStandardError().toStdString();

        const QFileInfo key(keyFile);
        ASSERT_TRUE(!key.exists() || key.size() == 32) << "round " << round << ": key of " << key.size();
        ASSERT_EQ(check(files::kServerListPath, keyFolder), "") << "round " << round << ", server.lst";
        ASSERT_EQ(check(files::kServerBackupPath, keyFolder), "") << "round " << round << ", server.bak";
        killedWithAList += exists(QString::fromUtf16(files::kServerListPath)) ? 1 : 0;
    }
    EXPECT_GT(killedWithAList, 100) << "the kills came too early to test anything";
}

} // namespace
