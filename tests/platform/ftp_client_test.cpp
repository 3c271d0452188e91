// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The FTP client against the local test host's FTP, FTPS and SFTP servers; the FTP servers
// translate ASCII uploads as shared hosts do, over SFTP the client does. Every case runs over
// each transport, with the servers trusted as a user would have.

#include "platform/ftp.h"
#include "tests/platform/http_test_peer.h"
#include "tests/sandbox/sandbox_ftp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;
using net::FtpClient;
using net::FtpFailure;
using net::FtpType;

namespace {

// Exercises FtpClient against the local test host and looks at the effects from both sides: the
// client works in ftpDir, and the test reads or prepares the same folder on disk through local.
// SetUp() makes that folder, stores the server's host key and sets the transport under test;
// connectAndEnter() logs in and enters the folder, and TearDown() closes the session and deletes
// it. Failures are told apart by FtpFailure, and several tests run one more step afterwards to
// show the session is still usable. readFile() and writeFile() use binary mode, so line ends can
// be compared byte for byte.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

net::FtpSettings quick()
{
    net::FtpSettings settings;
    settings.readTimeout = std::chrono::seconds(5);
    return settings;
}

} // namespace

class FtpClientTest : public ::testing::TestWithParam<net::FtpTransport>
{
protected:
    // A failed ASSERT here keeps the test body from running. The folder has to exist on disk
    // before a test can enter it, and the host key has to be stored before the first connect.
    void SetUp() override
    {
        const auto loaded = loadSandboxEnv();
        ASSERT_TRUE(loaded) << "the local test host is not running (LINTRAVO_SANDBOX)";
        env = *loaded;
        site = uniqueSiteName("ftp-", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The same folder as ftpDir below, seen on disk; the two have to be changed together.
        local = fs::path(env.webRoot) / site;
        fs::create_directories(local);
        ftpDir = "/public_html/" + site;
        port = sandboxPort(env, GetParam());
        trustSandboxCa(env);
        trust = fs::temp_directory_path() / ("ftp-trust-" + site);
        ASSERT_TRUE(acceptSandboxHostKey(env, trust.string()));
        settings = quick();
        settings.transport = GetParam();
        settings.knownHostsFile = (trust / "known_hosts").string();
        // The client was built with plain quick() settings before SetUp() ran, so the transport
        // and the known_hosts file reach it here, ahead of the first connect.
        client.settings() = settings;
    }

    void TearDown() override
    {
        client.disconnect();
        // Removal errors go here instead of being thrown, so a leftover folder does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(local, ignored);
        fs::remove_all(trust, ignored);
    }

    void connectAndEnter()
    {
        ASSERT_TRUE(client.connect("127.0.0.1", port, env.ftpUser, env.ftpPassword).ok());
        ASSERT_TRUE(client.changeDir(ftpDir).ok());
    }

    SandboxEnv env;
    std::string site;
    fs::path local;
    fs::path trust;
    std::string ftpDir;
    int port = 0;
    net::FtpSettings settings;
    FtpClient client { quick() };
};

// Each step fails on its own, with its own kind, and leaves the session usable where it can.
TEST_P(FtpClientTest, WrongPasswordFailsTheConnectAsALogin)
{
    const auto result = client.connect("127.0.0.1", port, env.ftpUser, env.ftpPassword + "x");
    EXPECT_EQ(result.failure, FtpFailure::Login) << result.error;
    EXPECT_FALSE(client.connected());
    EXPECT_EQ(client.changeDir(ftpDir).failure, FtpFailure::NotConnected);
}

TEST_P(FtpClientTest, UnreachableOrMalformedHostFailsTheConnect)
{
    // The valid address gets a port without a listener; the malformed names get the real port, so
    // the name alone is to blame for their failure.
    for (const std::string host : { "127.0.0.1", "bad host", "a/b", "" }) {
        const auto result = client.connect(
            host, host == "127.0.0.1" ? testpeer::unusedPort() : port, env.ftpUser, env.ftpPassword);
        EXPECT_EQ(result.failure, FtpFailure::Connect) << "host '" << host << "': " << result.error;
        EXPECT_FALSE(client.connected());
    }
    EXPECT_EQ(client.connect("127.0.0.1", 0, env.ftpUser, env.ftpPassword).failure, FtpFailure::Connect);
}

TEST_P(FtpClientTest, MissingFolderFailsTheChangeAndKeepsTheCurrentFolder)
{
    connectAndEnter();
    EXPECT_EQ(client.currentDir(), ftpDir);
    const auto result = client.changeDir("/public_html/" + site + "/missing/");
    EXPECT_EQ(result.failure, FtpFailure::Directory) << result.error;
    EXPECT_EQ(client.currentDir(), ftpDir);
    // Still connected: the next step works.
    EXPECT_TRUE(client.put("after.txt", "x").ok());
    EXPECT_TRUE(fs::exists(local / "after.txt"));
}

TEST_P(FtpClientTest, RelativeAndAbsoluteFolderChanges)
{
    ASSERT_TRUE(client.connect("127.0.0.1", port, env.ftpUser, env.ftpPassword).ok());
    // Stays empty after the login; the folder is known from the first change on.
    EXPECT_EQ(client.currentDir(), "");
    fs::create_directories(local / "sub" / "deeper");
    // Relative to the login folder, then below the current one, then up again.
    ASSERT_TRUE(client.changeDir("public_html/" + site + "/").ok());
    ASSERT_TRUE(client.changeDir("sub/deeper").ok());
    ASSERT_TRUE(client.put("down.txt", "d").ok());
    // Two levels up from sub/deeper is the site folder again, where up.txt must land.
    ASSERT_TRUE(client.changeDir("../..").ok());
    ASSERT_TRUE(client.put("up.txt", "u").ok());
    EXPECT_TRUE(fs::exists(local / "sub" / "deeper" / "down.txt"));
    EXPECT_TRUE(fs::exists(local / "up.txt"));
}

TEST_P(FtpClientTest, MakeDirCreatesInTheCurrentFolderAndRefusesAnExistingOne)
{
    connectAndEnter();
    ASSERT_TRUE(client.makeDir("images").ok());
    EXPECT_TRUE(fs::is_directory(local / "images"));
    const auto again = client.makeDir("images");
    EXPECT_EQ(again.failure, FtpFailure::Command) << again.error;
    // SFTP has no three-digit FTP replies, so the 5xx code is checked for the FTP transports
    // alone.
    if (GetParam() != net::FtpTransport::Sftp) {
        EXPECT_GE(again.replyCode, 500);
    }
    // The session goes on after a refused command.
    ASSERT_TRUE(client.changeDir("images").ok());
    EXPECT_TRUE(client.put("pic.gif", "GIF89a").ok());
    EXPECT_EQ(readFile(local / "images" / "pic.gif"), "GIF89a");
}

// Transfer types: ASCII lets the host translate line ends, binary keeps every byte.
TEST_P(FtpClientTest, AsciiPutIsTranslatedByTheHostBinaryPutIsNot)
{
    connectAndEnter();
    const std::string text = "<?php\r\n$a = 1;\r\n?>\r\n";
    // The type holds for later uploads until it is changed. In ASCII the CR LF pairs arrive as LF;
    // the same text sent as binary keeps them.
    client.setType(FtpType::Ascii);
    ASSERT_TRUE(client.put("text.php", text).ok());
    client.setType(FtpType::Binary);
    ASSERT_TRUE(client.put("binary.php", text).ok());
    std::string allBytes;
    // An int counter, since an unsigned char would wrap before reaching 256.
    for (int b = 0; b < 256; ++b)
        allBytes += static_cast<char>(b);
    // Adds a CR LF pair and a lone CR at the very end, places where a line end translation would
    // show.
    allBytes += "\r\n\r";
    ASSERT_TRUE(client.put("bytes.bin", allBytes).ok());

    EXPECT_EQ(readFile(local / "text.php"), "<?php\n$a = 1;\n?>\n");
    EXPECT_EQ(readFile(local / "binary.php"), text);
    EXPECT_EQ(readFile(local / "bytes.bin"), allBytes);
}

TEST_P(FtpClientTest, PutReplacesAnExistingFileAndEmptyFilesWork)
{
    connectAndEnter();
    // Longer than the replacement, so a file that was overwritten but not shortened would show old
    // text at its end.
    writeFile(local / "datalist.php", "old contents, longer than the new ones\n");
    ASSERT_TRUE(client.put("datalist.php", "new\n").ok());
    EXPECT_EQ(readFile(local / "datalist.php"), "new\n");
    ASSERT_TRUE(client.put("empty.txt", "").ok());
    EXPECT_TRUE(fs::exists(local / "empty.txt"));
    EXPECT_EQ(fs::file_size(local / "empty.txt"), 0u);
}

TEST_P(FtpClientTest, PutOntoAFolderFailsAsATransfer)
{
    connectAndEnter();
    // A folder already holds the name, so the upload itself fails; the put that follows shows that
    // the session goes on.
    fs::create_directories(local / "taken");
    const auto result = client.put("taken", "x");
    EXPECT_EQ(result.failure, FtpFailure::Transfer) << result.error;
    EXPECT_TRUE(client.put("free.txt", "x").ok());
}

TEST_P(FtpClientTest, GetReturnsTheBytesAndFailsForAMissingFile)
{
    connectAndEnter();
    // The length is given because the zero byte in the middle would otherwise end the string after
    // 5 bytes instead of 8.
    const std::string bytes = std::string("a\tb\nc\0d\xff", 8);
    writeFile(local / "datalist.php", bytes);
    const auto got = client.get("datalist.php");
    ASSERT_TRUE(got.ok()) << got.result.error;
    EXPECT_EQ(got.value, bytes);

    const auto missing = client.get("nothing.php");
    EXPECT_EQ(missing.result.failure, FtpFailure::Transfer) << missing.result.error;
    EXPECT_TRUE(missing.value.empty());
}

TEST_P(FtpClientTest, LocalFilesGoUpAndComeDownWhole)
{
    connectAndEnter();
    const fs::path work = fs::temp_directory_path() / ("ftp-local-" + std::to_string(::getpid()));
    fs::create_directories(work);
    writeFile(work / "datalist.tmp", "one\ntwo\n");
    ASSERT_TRUE(client.putFile("datalist.php", work / "datalist.tmp").ok());
    EXPECT_EQ(readFile(local / "datalist.php"), "one\ntwo\n");

    // Must be fully replaced by the download, with none of its longer text left.
    writeFile(work / "dl.txt", "previous copy");
    ASSERT_TRUE(client.getFile("datalist.php", work / "dl.txt").ok());
    EXPECT_EQ(readFile(work / "dl.txt"), "one\ntwo\n");
    // A failed download leaves the local copy as it was.
    EXPECT_FALSE(client.getFile("missing.php", work / "dl.txt").ok());
    EXPECT_EQ(readFile(work / "dl.txt"), "one\ntwo\n");
    EXPECT_EQ(client.putFile("x", work / "absent.tmp").failure, FtpFailure::LocalFile);
    fs::remove_all(work);
}

TEST_P(FtpClientTest, ListNamesTheFilesOfTheCurrentFolder)
{
    connectAndEnter();
    for (const char* name : { "index.php", "config.php", ".htaccess", "with space.txt" })
        writeFile(local / name, "x");
    fs::create_directories(local / "log");
    auto listed = client.list();
    ASSERT_TRUE(listed.ok()) << listed.result.error;
    // The server's order is not part of the check. Folders are listed beside files, so log is
    // expected, while . and .. are not.
    std::sort(listed.value.begin(), listed.value.end());
    const std::vector<std::string> expected { ".htaccess", "config.php", "index.php", "log",
        "with space.txt" };
    EXPECT_EQ(listed.value, expected);
}

TEST_P(FtpClientTest, NamesWithLineBreaksAreRefusedBeforeSending)
{
    connectAndEnter();
    // On an FTP control connection the CR LF would end the command and start a second one, here a
    // DELE.
    EXPECT_EQ(client.makeDir("x\r\nDELE index.php").failure, FtpFailure::BadName);
    EXPECT_EQ(client.put("a\nb", "x").failure, FtpFailure::BadName);
    // Length 3 keeps the zero byte in the name.
    EXPECT_EQ(client.changeDir(std::string("a\0b", 3)).failure, FtpFailure::BadName);
    EXPECT_EQ(client.put("", "x").failure, FtpFailure::BadName);
}

TEST_P(FtpClientTest, DisconnectEndsTheSession)
{
    connectAndEnter();
    client.disconnect();
    EXPECT_FALSE(client.connected());
    EXPECT_EQ(client.put("late.txt", "x").failure, FtpFailure::NotConnected);
    EXPECT_EQ(client.list().result.failure, FtpFailure::NotConnected);
    // A second disconnect on an ended session has to be accepted.
    client.disconnect();
    EXPECT_FALSE(fs::exists(local / "late.txt"));
}

// Every step is bounded: a download past the size limit, a server that holds a step for ever,
// and a close of the program that ends the session's steps.
TEST_P(FtpClientTest, ADownloadPastTheSizeLimitFailsAndKeepsNothing)
{
    net::FtpSettings bounding = settings;
    bounding.limits.maxBytes = 4096;
    FtpClient bounded(bounding);
    ASSERT_TRUE(bounded.connect("127.0.0.1", port, env.ftpUser, env.ftpPassword).ok());
    ASSERT_TRUE(bounded.changeDir(ftpDir).ok());
    // Exactly the limit: 4096 bytes still pass, and the file of 1 MiB does not.
    writeFile(local / "fits.php", std::string(4096, 'a'));
    writeFile(local / "log.php", std::string(1024 * 1024, 'b'));

    EXPECT_EQ(bounded.get("fits.php").value.size(), 4096U);
    const auto big = bounded.get("log.php");
    EXPECT_EQ(big.result.failure, FtpFailure::TooLarge) << big.result.error;
    EXPECT_TRUE(big.value.empty());
    // The local target did not exist before, and a refused download must not leave a part of it
    // behind.
    const fs::path copy = local / "copy.tmp";
    EXPECT_EQ(bounded.getFile("log.php", copy).failure, FtpFailure::TooLarge);
    EXPECT_FALSE(fs::exists(copy));
}

// Needs no test host, so it stands outside the fixture and runs once. The 1 s deadline lies below
// the 5 s read time-out of quick(), and the bound of 3 s between them tells which of the two ended
// the connect.
TEST(FtpClientLimits, AServerThatHoldsAStepEndsAtTheDeadline)
{
    // Accepts the connection and never says a word.
    testpeer::HttpPeer silent([](const testpeer::PeerRequest&, testpeer::PeerConnection&) {});
    net::FtpSettings settings = quick();
    settings.limits.deadline = std::chrono::milliseconds(1000);
    FtpClient client(settings);
    const auto started = std::chrono::steady_clock::now();
    const auto result = client.connect("127.0.0.1", silent.port(), "u", "p");
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.failure, FtpFailure::Timeout) << result.error;
    EXPECT_LT(waited, std::chrono::seconds(3)) << "the read time-out ended it, not the deadline";
}

TEST_P(FtpClientTest, CancelledStepsFailAtOnceUntilResumed)
{
    connectAndEnter();
    writeFile(local / "datalist.php", "x");
    net::cancelTransfers();
    const auto cancelled = client.get("datalist.php");
    // Resumed before the first check: cancelling is a free function that is not tied to this
    // client, so a leftover cancel would reach later tests too.
    net::resumeTransfers();
    EXPECT_EQ(cancelled.result.failure, FtpFailure::Cancelled);
    EXPECT_EQ(client.get("datalist.php").value, "x");
}

// Repeats the fixture's tests for the transports the sandbox lists, with the transport's name as
// suffix, which GoogleTest needs to be unique.
INSTANTIATE_TEST_SUITE_P(Transports, FtpClientTest, ::testing::ValuesIn(sandboxTransports()),
    [](const ::testing::TestParamInfo<net::FtpTransport>& info) { return transportName(info.param); });
