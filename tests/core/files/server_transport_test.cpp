// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The FTP transport of each server, kept beside the server list: the list file stays in the seven
// fields a program without transports reads, and a list without the side file is plain FTP.

#include "core/files/server_list.h"
#include "core/files/server_privacy.h"
#include "core/files/server_transport.h"
#include "tests/core/files/files_test_support.h"

#include <gtest/gtest.h>

namespace {

using net::FtpTransport;

ServerEntry server(const char* name, const char* url, FtpTransport transport = FtpTransport::Plain)
{
    ServerEntry entry;
    entry.name = QString::fromUtf8(name);
    entry.scriptUrl = QString::fromUtf8(url);
    entry.ftpHost = QStringLiteral("ftp.example.jp");
    entry.ftpUser = QStringLiteral("user");
    entry.ftpPath = QStringLiteral("/public_html/s");
    entry.transport = transport;
    return entry;
}

// A list as the program wrote it before transports existed: no passwords, so no sealing that
// would make two saves differ.
const std::string kOlderList
    = "\"一号機\",\"http://a.example.jp/s/\",\"\",\"ftp.a.example.jp\",\"u\",\"\",\"/p\"\r\n"
      "\"two\",\"http://b.example.jp/\",\"\",\"b\",\"v\",\"\",\"/q\"\r\n";

class ServerTransportTest : public WorkFolder
{
};

TEST_F(ServerTransportTest, AnOlderListLoadsAsPlainFtpAndSavesByteForByte)
{
    writeBytes(QStringLiteral("data/server.lst"), kOlderList);
    const files::ServerListLoad loaded = files::loadServerList(work());
    ASSERT_EQ(loaded.entries.size(), 2U);
    for (const ServerEntry& entry : loaded.entries)
        EXPECT_EQ(entry.transport, FtpTransport::Plain) << entry.name.toStdString();

    ASSERT_TRUE(files::saveServerList(work(), loaded.entries).ok());
    EXPECT_EQ(readBytes(QStringLiteral("data/server.lst")), kOlderList);
    EXPECT_FALSE(exists(QStringLiteral("data/transport.lst"))) << "nothing to keep, nothing written";
}

TEST_F(ServerTransportTest, AListWithTransportsIsTheListAProgramWithoutThemWrites)
{
    const std::vector<ServerEntry> plain { server("a", "http://a.example.jp/"),
        server("b", "http://b.example.jp/"), server("c", "http://c.example.jp/") };
    std::vector<ServerEntry> chosen = plain;
    chosen[0].transport = FtpTransport::Ftps;
    chosen[2].transport = FtpTransport::Sftp;

    ASSERT_TRUE(files::saveServerList(work(), plain).ok());
    const std::string plainBytes = readBytes(QStringLiteral("data/server.lst"));
    ASSERT_TRUE(files::saveServerList(work(), chosen).ok());
    EXPECT_EQ(readBytes(QStringLiteral("data/server.lst")), plainBytes);
    EXPECT_EQ(readBytes(QStringLiteral("data/transport.lst")),
        "ftps\thttp://a.example.jp/\r\nsftp\thttp://c.example.jp/\r\n");

    EXPECT_EQ(files::loadServerList(work()).entries, chosen);
    // Read without the side file (an older program, or the file lost): plain FTP throughout.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("data/transport.lst"))));
    EXPECT_EQ(files::loadServerList(work()).entries, plain);
}

TEST_F(ServerTransportTest, TheChoiceFollowsTheServerThroughChangesOfAnOlderProgram)
{
    ASSERT_TRUE(files::saveServerList(work(),
        { server("a", "http://a.example.jp/", FtpTransport::Ftps), server("b", "http://b.example.jp/") })
                    .ok());
    // The older program moved "a" down and added "new" at the top; it knows nothing of transports.
    std::vector<ServerEntry> edited { server("new", "http://n.example.jp/"),
        server("b", "http://b.example.jp/"), server("a", "http://a.example.jp/") };
    const std::optional<std::string> bytes = files::serverListBytes(edited, nullptr);
    ASSERT_TRUE(bytes);
    writeBytes(QStringLiteral("data/server.lst"), *bytes);

    const std::vector<ServerEntry> loaded = files::loadServerList(work()).entries;
    ASSERT_EQ(loaded.size(), 3U);
    EXPECT_EQ(loaded[0].transport, FtpTransport::Plain);
    EXPECT_EQ(loaded[1].transport, FtpTransport::Plain);
    EXPECT_EQ(loaded[2].transport, FtpTransport::Ftps);
}

TEST_F(ServerTransportTest, BackToPlainEverywhereRemovesTheSideFile)
{
    ASSERT_TRUE(
        files::saveServerList(work(), { server("a", "http://a.example.jp/", FtpTransport::Sftp) }).ok());
    ASSERT_TRUE(exists(QStringLiteral("data/transport.lst")));
    ASSERT_TRUE(files::saveServerList(work(), { server("a", "http://a.example.jp/") }).ok());
    EXPECT_FALSE(exists(QStringLiteral("data/transport.lst")));
}

struct SideLine
{
    const char* situation;
    std::string bytes;
    FtpTransport expected;

    friend void PrintTo(const SideLine& c, std::ostream* os) { *os << c.situation; }
};

class SideFileLines : public testing::TestWithParam<SideLine>
{
};

TEST_P(SideFileLines, ReadAsTheSafeChoice)
{
    std::vector<ServerEntry> entries { server("a", "http://a.example.jp/") };
    files::applyServerTransports(GetParam().bytes, &entries);
    EXPECT_EQ(entries[0].transport, GetParam().expected) << GetParam().situation;
}

INSTANTIATE_TEST_SUITE_P(Lines, SideFileLines,
    testing::Values(SideLine { "empty file", "", FtpTransport::Plain },
        SideLine { "another server only", "ftps\thttp://b.example.jp/\r\n", FtpTransport::Plain },
        SideLine {
            "LF line end, last line without one", "x\r\nsftp\thttp://a.example.jp/", FtpTransport::Sftp },
        SideLine { "a transport of a later program is never read as clear text",
            "ftp-over-quic\thttp://a.example.jp/\r\n", FtpTransport::Ftps },
        SideLine { "explicit plain FTP", "ftp\thttp://a.example.jp/\r\n", FtpTransport::Plain }));

} // namespace

// Address privacy is kept beside the list the same way: an older list has it off everywhere,
// and the list file itself never changes for it.
TEST_F(ServerTransportTest, AddressPrivacyTravelsBesideTheListAndIsOffWithoutIt)
{
    std::vector<ServerEntry> entries { server("on", "http://a.example.jp/s/"), server("off", "http://b.example.jp/") };
    entries[0].shortAddresses = true;
    EXPECT_EQ(files::serverPrivacyBytes(entries), "http://a.example.jp/s/\r\n");
    ASSERT_TRUE(files::saveServerList(work(), entries).ok());
    const std::vector<ServerEntry> loaded = files::loadServerList(work()).entries;
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(loaded[0].shortAddresses);
    EXPECT_FALSE(loaded[1].shortAddresses);

    std::vector<ServerEntry> read { server("x", "http://a.example.jp/s/"), server("y", "http://c.example.jp/") };
    files::applyServerPrivacy("http://c.example.jp/\r\n\r\nhttp://other.example/\n", &read);
    EXPECT_FALSE(read[0].shortAddresses);
    EXPECT_TRUE(read[1].shortAddresses);

    entries[0].shortAddresses = false;
    ASSERT_TRUE(files::saveServerList(work(), entries).ok());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/privacy.lst"))));
}
