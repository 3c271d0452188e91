// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The FTP front end against the local test host's FTPS and SFTP servers: the one question about a
// certificate or host key the program does not trust, what a Yes remembers, what a No or a changed
// key refuses, and that the password never crosses the wire in clear.

#include "platform/ftp_host_key.h"
#include "platform/ftp_session.h"
#include "platform/recording_prompts.h"
#include "tests/platform/tcp_relay.h"
#include "tests/sandbox/sandbox_ftp.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using net::FtpFailure;
using net::FtpTransport;

// Logs in to running servers through net::FtpSession and checks three things: the result, the
// prompts that were recorded and the files left in the trust folder. The fixture loads the server
// settings, and its connect() opens a new session over the same folder each time, so a remembered
// answer shows as a later login without a question. Answers have to be scripted before connect(),
// because an unscripted question counts as No. PrintTo stands in Qt's namespace so that GoogleTest
// finds it by argument-dependent lookup.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Gives 0 when the key is absent, and also when its text does not begin with a number, as atoi
// does.
int portOf(const SandboxEnv& env, const char* key)
{
    const auto found = env.values.find(key);
    return found == env.values.end() ? 0 : std::atoi(found->second.c_str());
}

// GoogleTest builds a new fixture for each test, so pins and recorded prompts do not carry over.
// Within one test, repeated connect() calls share them.
class FtpSessionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::optional<SandboxEnv> loaded = loadSandboxEnv();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // empty env.
        ASSERT_TRUE(loaded) << "the local test host is not running (LINTRAVO_SANDBOX)";
        env = *loaded;
        ASSERT_TRUE(trust.isValid());
        // SSL_CERT_FILE belongs to the process and not to the fixture. The test that unsets it
        // would otherwise affect the ones after it, so the CA is trusted anew each time.
        trustSandboxCa(env);
        options.timeout = std::chrono::seconds(5);
        // Pins and known hosts land in the temporary folder, where trustFile() reads them back.
        options.trustFolder = trust.path();
    }

    net::FtpAccount account(FtpTransport transport, const QString& host = QStringLiteral("127.0.0.1")) const
    {
        return { host, QString::fromStdString(env.ftpUser), QString::fromStdString(env.ftpPassword),
            transport };
    }

    // Returns the result of the login itself. A failed change of folder afterwards is reported as
    // a test failure but does not alter that result. The session ends with the call, so whatever
    // the next call trusts must come from the trust folder.
    net::FtpResult connect(FtpTransport transport, int port)
    {
        options.port = port;
        net::FtpSession session(options, prompts);
        const net::FtpResult result = session.connect(account(transport));
        if (result.ok()) {
            EXPECT_TRUE(session.changeDir(QStringLiteral("/public_html")).ok());
        }
        return result;
    }

    // The marker keeps an absent file apart from an empty one, which lets a test prove that
    // nothing was written.
    std::string trustFile(const char* name) const
    {
        QFile file(QDir(trust.path()).filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
    }

    // The SFTP server's key as the sandbox wrote it: type and base64 blob.
    std::pair<std::string, std::string> hostKey() const
    {
        // at() throws when the setting is absent, which fails the test. The two extractions below
        // stop at white space, so a comment after the blob is left unread.
        std::ifstream in(env.values.at("SFTP_HOST_KEY"));
        std::pair<std::string, std::string> key;
        in >> key.first >> key.second;
        return key;
    }

    SandboxEnv env;
    QTemporaryDir trust;
    net::FtpOptions options;
    // Keeps the questions and messages of all sessions in a test until clear() is called.
    prompts::RecordingPrompts prompts;
};

// --- FTPS ----------------------------------------------------------------------------------------

TEST_F(FtpSessionTest, ACertificateFromATrustedCaForTheHostAsksNothing)
{
    EXPECT_TRUE(connect(FtpTransport::Ftps, portOf(env, "FTPS_PORT")).ok());
    EXPECT_TRUE(prompts.records().isEmpty());
    // A certificate accepted through its CA leaves no pin. The file appears once the user has said
    // Yes to a question.
    EXPECT_EQ(trustFile("ftps-certificates"), "<missing>");
}

TEST_F(FtpSessionTest, ACertificateForAnotherNameIsShownAndAYesPinsIt)
{
    const int port = portOf(env, "FTPS_OTHER_PORT");
    prompts.answerQuestion(true);
    ASSERT_TRUE(connect(FtpTransport::Ftps, port).ok()) << prompts.messages().join(u'|').toStdString();
    ASSERT_EQ(prompts.questions().size(), 1);
    const QString question = prompts.questions().front();
    EXPECT_TRUE(question.contains(QStringLiteral("発行先: CN = sv1234.example-host.jp")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("発行者: CN = Lintravo test CA"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("有効期間: "))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("接続先: 127.0.0.1:%1").arg(port)))
        << question.toStdString();
    // The question must preselect No, so that confirming it without reading does not trust the
    // server.
    EXPECT_TRUE(prompts.records().front().defaultNo);

    // The fingerprint shown is the one pinned; the next session trusts it without a question.
    const std::string pins = trustFile("ftps-certificates");
    // A SHA-256 fingerprint is 32 bytes: 64 hex digits and 31 colons make 95 characters. It starts
    // after the space that follows host and port.
    const std::string fingerprint = pins.substr(pins.find(' ') + 1, 95);
    // Comparing the whole file also proves that it holds this one line and nothing else.
    EXPECT_EQ(pins, "127.0.0.1:" + std::to_string(port) + " " + fingerprint + "\n");
    EXPECT_TRUE(question.contains(QStringLiteral("SHA-256: ") + QString::fromStdString(fingerprint)));
    // The mask leaves the nine read, write and execute bits, which must come to 0600.
    EXPECT_EQ(fs::status(trust.filePath(QStringLiteral("ftps-certificates")).toStdString()).permissions()
            & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);
    // No answer is scripted from here on, so a second question would be answered No and the login
    // would fail.
    prompts.clear();
    EXPECT_TRUE(connect(FtpTransport::Ftps, port).ok());
    EXPECT_TRUE(prompts.records().isEmpty());
}

TEST_F(FtpSessionTest, ANoRefusesBeforeTheLoginAndRemembersNothing)
{
    // Nothing was scripted, so the prompt object answers No by itself and counts the question as
    // unscripted.
    const net::FtpResult result = connect(FtpTransport::Ftps, portOf(env, "FTPS_OTHER_PORT"));
    EXPECT_EQ(result.failure, FtpFailure::Untrusted);
    EXPECT_EQ(prompts.questions().size(), 1);
    EXPECT_EQ(prompts.unscripted(), 1); // answered No
    EXPECT_EQ(trustFile("ftps-certificates"), "<missing>");
}

TEST_F(FtpSessionTest, AnUnknownIssuerIsAskedAboutToo)
{
    ::unsetenv("SSL_CERT_FILE"); // the test CA is not the system's now
    prompts.answerQuestion(false);
    EXPECT_EQ(connect(FtpTransport::Ftps, portOf(env, "FTPS_PORT")).failure, FtpFailure::Untrusted);
    ASSERT_EQ(prompts.questions().size(), 1);
    // Part of OpenSSL's text for an issuer it cannot find, so the question has to pass on the
    // reason of the failed check.
    EXPECT_TRUE(prompts.questions().front().contains(QStringLiteral("local issuer")))
        << prompts.questions().front().toStdString();
}

TEST_F(FtpSessionTest, ACertificateOtherThanThePinnedOneAsksAgainWithAWarning)
{
    const int port = portOf(env, "FTPS_OTHER_PORT");
    // Has the length of a real fingerprint but no colons, so it cannot equal the server's. Storing
    // it through FtpTrustStore gives the file the format the session reads.
    net::FtpTrustStore(trust.path()).pinCertificate("127.0.0.1", port, std::string(95, 'A'));
    prompts.answerQuestion(false);
    EXPECT_EQ(connect(FtpTransport::Ftps, port).failure, FtpFailure::Untrusted);
    ASSERT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.questions().front().startsWith(
        QStringLiteral("サーバーの証明書が、以前に信頼した証明書から変わっています。")))
        << prompts.questions().front().toStdString();
    EXPECT_NE(trustFile("ftps-certificates").find(std::string(95, 'A')), std::string::npos)
        << "a No keeps the old pin";
}

// What a capture of the control connection shows, over a relay in front of each server.
TEST_F(FtpSessionTest, ThePasswordNeverCrossesTheWireInClear)
{
    const std::string password = env.ftpPassword;
    {
        testpeer::TcpRelay relay(portOf(env, "FTPS_PORT"));
        // A certificate names a host and not a port, so going through the relay's port raises no
        // question.
        ASSERT_TRUE(connect(FtpTransport::Ftps, relay.port()).ok());
        const std::string sent = relay.clientBytes();
        // Proves that the relay recorded the start of the dialogue. Without this, the two searches
        // below would also succeed on an empty capture.
        EXPECT_NE(sent.find("AUTH TLS"), std::string::npos);
        EXPECT_EQ(sent.find(password), std::string::npos) << "FTPS sent the password in clear";
        // The user name must not show either, since the login starts after the TLS handshake.
        EXPECT_EQ(sent.find("USER"), std::string::npos);
    }
    {
        // A server without TLS: the program stops at AUTH TLS, says why, and never logs in in clear.
        testpeer::TcpRelay relay(portOf(env, "FTP_PORT"));
        EXPECT_EQ(connect(FtpTransport::Ftps, relay.port()).failure, FtpFailure::NoTls);
        const std::string sent = relay.clientBytes();
        EXPECT_NE(sent.find("AUTH TLS"), std::string::npos);
        EXPECT_EQ(sent.find(password), std::string::npos) << "fell back to a clear-text login";
        EXPECT_EQ(sent.find("USER"), std::string::npos);
        // The list must hold this one message, so neither the FTPS login before it nor the refusal
        // itself may add another.
        EXPECT_EQ(prompts.messages(),
            QStringList { QStringLiteral(
                "このサーバーはFTPS（明示的TLS）に対応していません。\n"
                "パスワードは送っていません。サーバー会社の案内で接続方法を確かめてください。") });
    }
    {
        // The relay itself sees a clear-text login: the checks above would catch one.
        testpeer::TcpRelay relay(portOf(env, "FTP_PORT"));
        ASSERT_TRUE(connect(FtpTransport::Plain, relay.port()).ok());
        EXPECT_NE(relay.clientBytes().find("PASS " + password), std::string::npos);
    }
}

// --- SFTP ----------------------------------------------------------------------------------------

TEST_F(FtpSessionTest, FirstContactShowsTheHostKeyAndAYesAddsItToTheKnownHosts)
{
    const int port = sandboxPort(env, FtpTransport::Sftp);
    const auto [type, blob] = hostKey();
    // An SSH fingerprint is taken over the decoded key blob and not over its base64 text.
    const QByteArray raw = QByteArray::fromBase64(QByteArray::fromStdString(blob));
    // The size is passed explicitly because the blob contains zero bytes, at which a plain C
    // string would end.
    const std::string fingerprint
        = net::sshFingerprint(std::string_view(raw.constData(), size_t(raw.size())));

    // No: nothing is sent, nothing remembered.
    EXPECT_EQ(connect(FtpTransport::Sftp, port).failure, FtpFailure::Untrusted);
    ASSERT_EQ(prompts.questions().size(), 1);
    const QString question = prompts.questions().front();
    EXPECT_TRUE(question.contains(QString::fromStdString(fingerprint))) << question.toStdString();
    EXPECT_TRUE(question.contains(QString::fromStdString(type))) << question.toStdString();
    EXPECT_EQ(trustFile("known_hosts"), "<missing>");

    // Drops the question from the refused attempt, so that the next login is judged by its own
    // prompts.
    prompts.clear();
    prompts.answerQuestion(true);
    ASSERT_TRUE(connect(FtpTransport::Sftp, port).ok()) << prompts.messages().join(u'|').toStdString();
    // OpenSSH writes a host with a port other than 22 as [host]:port. The type and blob must match
    // the sandbox's own key file.
    EXPECT_EQ(
        trustFile("known_hosts"), "[127.0.0.1]:" + std::to_string(port) + " " + type + " " + blob + "\n");
    EXPECT_EQ(fs::status(trust.filePath(QStringLiteral("known_hosts")).toStdString()).permissions()
            & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);

    // A new session with no scripted answer gets in just because known_hosts now holds the key.
    prompts.clear();
    EXPECT_TRUE(connect(FtpTransport::Sftp, port).ok());
    EXPECT_TRUE(prompts.records().isEmpty());
}

TEST_F(FtpSessionTest, AChangedHostKeyIsRefusedWithAWarningAndNoQuestion)
{
    const int port = sandboxPort(env, FtpTransport::Sftp);
    // An ed25519 key that is not the server's.
    const std::string other = "AAAAC3NzaC1lZDI1NTE5AAAAIGx0lgB5Z6nN0aUQ8q3mJw0yMxHkq8X9mJm7l3h5qZ2Y";
    {
        // The inner block closes the stream, so the line is on disk before connect() reads the
        // file.
        std::ofstream out(trust.filePath(QStringLiteral("known_hosts")).toStdString());
        out << "[127.0.0.1]:" << port << " ssh-ed25519 " << other << "\n";
    }
    EXPECT_EQ(connect(FtpTransport::Sftp, port).failure, FtpFailure::Untrusted);
    // Unlike a changed certificate, a changed host key cannot be accepted with a Yes. The user
    // gets a message, and the old entry stays until it is removed by hand.
    EXPECT_TRUE(prompts.questions().isEmpty());
    ASSERT_EQ(prompts.messages().size(), 1);
    const QString warning = prompts.messages().front();
    EXPECT_TRUE(warning.startsWith(QStringLiteral("警告: SFTPサーバー 127.0.0.1:%1 のホスト鍵が").arg(port)))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("中間者攻撃"))) << warning.toStdString();
    EXPECT_NE(trustFile("known_hosts").find(other), std::string::npos) << "the known key stays";
}

TEST_F(FtpSessionTest, AWrongSftpPasswordIsALoginFailure)
{
    // Stores the server's key beforehand, so the login gets as far as the password without a
    // question.
    ASSERT_TRUE(acceptSandboxHostKey(env, trust.path().toStdString()));
    options.port = sandboxPort(env, FtpTransport::Sftp);
    net::FtpSession session(options, prompts);
    net::FtpAccount wrong = account(FtpTransport::Sftp);
    wrong.password = QStringLiteral("not-the-password");
    EXPECT_EQ(session.connect(wrong).failure, FtpFailure::Login);
    // A refused password is reported through the result alone. The session shows no message of its
    // own.
    EXPECT_TRUE(prompts.records().isEmpty());
}

// SFTP servers take names as the bytes on their disk: UTF-8, where FTP goes in Shift-JIS.
TEST_F(FtpSessionTest, JapaneseNamesOverSftpAreTheNamesOnDisk)
{
    ASSERT_TRUE(acceptSandboxHostKey(env, trust.path().toStdString()));
    const std::string site = uniqueSiteName("sess-", "japanese");
    // Created directly on the server's disk: webRoot is the folder that the SFTP side shows as
    // /public_html.
    fs::create_directories(fs::path(env.webRoot) / site);
    options.port = sandboxPort(env, FtpTransport::Sftp);
    net::FtpSession session(options, prompts);
    // open() logs in and enters the folder in one call, and reports an FtpOpen value where
    // connect() gives an FtpResult.
    ASSERT_EQ(session.open(account(FtpTransport::Sftp), QString::fromStdString("/public_html/" + site)),
        net::FtpOpen::Done);
    ASSERT_TRUE(session.makeDir(QStringLiteral("画像 フォルダ")).ok());
    ASSERT_TRUE(session.changeDir(QStringLiteral("画像 フォルダ")).ok());
    ASSERT_TRUE(session.put(QStringLiteral("写真.txt"), "bytes").ok());
    // Looks the names up on the disk itself, so a wrong encoding is caught even if the server
    // would return the same bytes it was sent.
    EXPECT_TRUE(fs::is_regular_file(fs::path(env.webRoot) / site / "画像 フォルダ" / "写真.txt"));
    // The session stands inside the new folder, so going up one level and naming it again refers
    // to that same folder.
    EXPECT_EQ(session.makeDir(QStringLiteral("../画像 フォルダ")).failure, FtpFailure::Command)
        << "an existing folder is refused";
    // Ends the session before the folder it stands in is deleted.
    session.disconnect();
    fs::remove_all(fs::path(env.webRoot) / site);
}

} // namespace
