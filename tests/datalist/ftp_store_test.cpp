// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The FTP replacement of the data list against FTP servers on 127.0.0.1: killed at any moment it
// leaves the old list or the new one, whole; a host that refuses to rename over an existing file
// ends with the new list whole as well; a list that changed since it was read stays.

#include "core/files/server_entry.h"
#include "datalist/data_list_ftp.h"
#include "platform/recording_prompts.h"
#include "tests/datalist/refusing_ftp_server.h"
#include "tests/sandbox/sandbox_env.h"
#include "tests/server/script_host.h"

#include <QString>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using datalist::DataListFtp;

namespace {

int rounds(int usual)
{
    const char* text = std::getenv("LINTRAVO_KILL_ROUNDS");
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : usual;
}

// A data list of about `bytes` bytes whose every line names its list, with the given line end.
std::string listNamed(const std::string& name, std::size_t bytes, const std::string& lineEnd)
{
    std::string list;
    for (int i = 0; list.size() < bytes; ++i)
        list += "http://example.com/" + name + "/" + std::to_string(i) + "\t" + name + std::to_string(i)
            + "\tmemo\t2020/01/01 00:00:00\t0\tcat" + lineEnd;
    return list;
}

std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class FtpStore : public ::testing::Test
{
protected:
    // Plain FTP asks nothing.
    prompts::RecordingPrompts m_prompts;
    void SetUp() override
    {
        m_env = loadSandboxEnv();
        ASSERT_TRUE(m_env) << "the local test host is not running (LINTRAVO_SANDBOX)";
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_site.emplace(*m_env, "ftpstore-" + test);
        m_local
            = fs::temp_directory_path() / ("lintravo-ftpstore-" + std::to_string(::getpid()) + "-" + test);
        fs::create_directories(m_local);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_local, ignored);
    }

    ServerEntry server(int port) const
    {
        ServerEntry entry;
        entry.ftpHost = QStringLiteral("127.0.0.1:%1").arg(port);
        entry.ftpUser = QString::fromStdString(m_env->ftpUser);
        entry.ftpPassword = QString::fromStdString(m_env->ftpPassword);
        entry.ftpPath = QStringLiteral("/public_html/") + QString::fromStdString(m_site->name());
        return entry;
    }

    std::optional<std::string> list() const { return readFile(m_site->dir() / "datalist.php"); }

    // Temporary upload files beside the list.
    std::vector<std::string> uploadsLeft() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_site->dir()))
            if (entry.path().filename().string().starts_with("datalist_upload"))
                names.push_back(entry.path().filename().string());
        return names;
    }

    // The new list as the data page writes it (CR LF); the host stores it with LF.
    QString newListFile(const std::string& crlf) const
    {
        const fs::path path = m_local / "datalist.tmp";
        writeFile(path, crlf);
        return QString::fromStdString(path.string());
    }

    // The program's replacement killed at random moments over the span one whole replacement
    // takes; every round must leave `accepted(list, previous)`.
    template<typename Accepted> void killRounds(int port, int count, Accepted accepted)
    {
        const std::string old = listNamed("old", 200000, "\n");
        const std::string fresh = listNamed("new", 240000, "\r\n");
        std::string freshStored = fresh;
        for (std::size_t at; (at = freshStored.find("\r\n")) != std::string::npos;)
            freshStored.erase(at, 1);
        const QString file = newListFile(fresh);
        const ServerEntry entry = server(port);
        const std::vector<std::string> tool = { LINTRAVO_FTP_STORE_TOOL, entry.ftpHost.toStdString(),
            m_env->ftpUser, m_env->ftpPassword, entry.ftpPath.toStdString(), file.toStdString() };

        // How long one whole replacement takes here sets the span of the kill moments.
        m_site->write("datalist.php", old);
        const Clock::time_point start = Clock::now();
        ASSERT_EQ(test_ftp::waitFor(test_ftp::spawn(tool)), 0);
        const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        // Compared whole, not printed: the lists are long.
        ASSERT_TRUE(list() == freshStored);

        std::mt19937 random(20240607);
        std::uniform_int_distribution<long> moment(0, whole.count() * 3 / 2);
        int replaced = 0;
        for (int round = 0; round < count; ++round) {
            m_site->write("datalist.php", old);
            const pid_t pid = test_ftp::spawn(tool);
            ASSERT_NE(pid, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ::kill(pid, SIGKILL);
            test_ftp::waitFor(pid);
            // The server may still be finishing the killed session's last command.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(accepted(old, freshStored)) << "round " << round;
            replaced += list() == freshStored;
        }
        std::cout << replaced << " of " << count << " rounds ended with the new list\n";
    }

    std::optional<SandboxEnv> m_env;
    std::optional<script_test::Site> m_site;
    fs::path m_local;
};

TEST_F(FtpStore, KilledAtAnyMomentLeavesTheOldListOrTheNewOneWhole)
{
    killRounds(m_env->ftpPort, rounds(200), [this](const std::string& old, const std::string& fresh) {
        const std::optional<std::string> now = list();
        return now == old || now == fresh;
    });
}

TEST_F(FtpStore, AHostRefusingRenameOverGetsTheNewListWhole)
{
    test_ftp::RefusingFtpServer refusing(*m_env, m_local / "ftpd");
    ASSERT_NE(refusing.port(), 0) << "the refusing FTP server did not start";
    m_site->write("datalist.php", "old\tone\t\t\t0\t\n");

    DataListFtp ftp(datalist::DataListFtpSettings {}, m_prompts);
    ASSERT_EQ(ftp.open(server(refusing.port())), datalist::FtpStep::Done);
    const std::optional<std::string> current = ftp.current();
    ASSERT_EQ(current, std::string("old\tone\t\t\t0\t\n"));
    EXPECT_EQ(ftp.replace(newListFile("new\ttwo\t\t\t0\t\r\n"), *current), DataListFtp::Replace::Done);
    EXPECT_EQ(list(), std::string("new\ttwo\t\t\t0\t\n"));
    // Nothing of the steps is left beside the list.
    EXPECT_FALSE(m_site->exists("datalist_prev.php"));
    EXPECT_TRUE(uploadsLeft().empty());
    ftp.close();

    // Killed there, the list is old or new, or stepped aside whole and put back by the next read.
    killRounds(refusing.port(), rounds(200) / 4, [&](const std::string& old, const std::string& fresh) {
        std::optional<std::string> now = list();
        if (!now) {
            if (readFile(m_site->dir() / "datalist_prev.php") != old)
                return false;
            DataListFtp again(datalist::DataListFtpSettings {}, m_prompts);
            if (again.open(server(refusing.port())) != datalist::FtpStep::Done || again.current() != old)
                return false;
            now = list();
        }
        return now == old || now == fresh;
    });
}

TEST_F(FtpStore, AListChangedSinceItWasReadStays)
{
    m_site->write("datalist.php", "a\tone\t\t\t0\t\n");
    DataListFtp ftp(datalist::DataListFtpSettings {}, m_prompts);
    ASSERT_EQ(ftp.open(server(m_env->ftpPort)), datalist::FtpStep::Done);
    const std::optional<std::string> current = ftp.current();
    ASSERT_TRUE(current);
    // Shortened on the server after the read.
    m_site->write("datalist.php", "a\tone\t\t\t0\t\nb\ttwo\t\t\t0\t\n");
    EXPECT_EQ(ftp.replace(newListFile("c\tthree\t\t\t0\t\r\n"), *current), DataListFtp::Replace::Changed);
    EXPECT_EQ(list(), std::string("a\tone\t\t\t0\t\nb\ttwo\t\t\t0\t\n"));
    EXPECT_TRUE(uploadsLeft().empty());
}

TEST_F(FtpStore, AListThatCannotBeReadIsNoEmptyList)
{
    m_site->write("datalist.php", "a\tone\t\t\t0\t\n");
    fs::permissions(m_site->dir() / "datalist.php", fs::perms::none);
    DataListFtp ftp(datalist::DataListFtpSettings {}, m_prompts);
    ASSERT_EQ(ftp.open(server(m_env->ftpPort)), datalist::FtpStep::Done);
    EXPECT_EQ(ftp.current(), std::nullopt);
    fs::permissions(m_site->dir() / "datalist.php", fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
