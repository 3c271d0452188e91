// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The automatic installation against the local test host's FTP, FTPS and SFTP servers: what lands
// in the script folder, the message of each failing step, the failure rules between files, and the
// temporary folder that never stays behind. Every case runs over each transport.

#include "platform/recording_prompts.h"
#include "registry/installer.h"
#include "server/templates/server_templates.h"
#include "tests/sandbox/sandbox_ftp.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The .php files in the order the installer sends them.
const QStringList kPhpInNameOrder { QStringLiteral("config.php"), QStringLiteral("index.php"),
    QStringLiteral("logdel.php"), QStringLiteral("logget.php"), QStringLiteral("login.php"),
    QStringLiteral("logout.php"), QStringLiteral("rules.php"), QStringLiteral("shorten.php"), QStringLiteral("sync.php") };

class InstallerTest : public testing::TestWithParam<net::FtpTransport>
{
protected:
    void SetUp() override
    {
        const std::optional<SandboxEnv> loaded = loadSandboxEnv();
        ASSERT_TRUE(loaded) << "the local test host is not running (LINTRAVO_SANDBOX)";
        env = *loaded;
        ASSERT_TRUE(work.isValid());
        site = uniqueSiteName("inst-", testing::UnitTest::GetInstance()->current_test_info()->name());
        siteDir = fs::path(env.webRoot) / site;
        fs::remove_all(siteDir);
        fs::create_directories(siteDir);

        target.ftpHost = QStringLiteral("127.0.0.1");
        target.ftpUser = QString::fromStdString(env.ftpUser);
        target.ftpPassword = QString::fromStdString(env.ftpPassword);
        target.ftpPath = QString::fromStdString("/public_html/" + site);
        target.authPassword = QStringLiteral("  pass word  ");
        target.transport = GetParam();
        settings.port = sandboxPort(env, GetParam());
        settings.timeout = std::chrono::seconds(5);
        // The user has trusted the servers before: no question.
        settings.trustFolder = work.filePath(QStringLiteral("trust"));
        trustSandboxCa(env);
        ASSERT_TRUE(acceptSandboxHostKey(env, settings.trustFolder.toStdString()));

        hooks.showTransferring = [this](bool on) {
            shown.push_back(on);
        };
        hooks.betweenFiles = [this] {
            ++betweenFiles;
        };
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(siteDir, ignored);
        EXPECT_FALSE(QFileInfo::exists(tmp())) << "the temporary folder stayed behind";
    }

    QString tmp() const { return work.filePath(QStringLiteral("tmp")); }

    bool install() { return registry::installServerFiles(tmp(), target, settings, prompts, hooks); }

    // What the user was told, for the report of an install that should have worked.
    std::string said() const { return prompts.messages().join(u'|').toStdString(); }

    bool onServer(const QString& name) const { return fs::is_regular_file(siteDir / name.toStdString()); }

    SandboxEnv env;
    QTemporaryDir work;
    std::string site;
    fs::path siteDir;
    registry::InstallTarget target;
    registry::InstallerSettings settings;
    registry::InstallHooks hooks;
    prompts::RecordingPrompts prompts;
    std::vector<bool> shown;
    int betweenFiles = 0;
};

TEST_P(InstallerTest, EveryFileArrivesTranslatedToTheHostsLineEnds)
{
    ASSERT_TRUE(install()) << said();
    EXPECT_TRUE(prompts.messages().isEmpty()) << said();
    for (const QString& name : server_templates::installOrder()) {
        ASSERT_TRUE(onServer(name)) << name.toStdString();
        QByteArray expected = server_templates::installableFile(name, target.authPassword);
        expected.replace("\r\n", "\n");
        EXPECT_EQ(readFile(siteDir / name.toStdString()), expected.toStdString()) << name.toStdString();
    }
    // The password of config.php is the trimmed one.
    EXPECT_EQ(server_templates::installableFile(QStringLiteral("config.php"), target.authPassword),
        server_templates::installableFile(QStringLiteral("config.php"), QStringLiteral("pass word")));
    EXPECT_EQ(shown, (std::vector<bool> { true, false }));
    EXPECT_EQ(betweenFiles, kPhpInNameOrder.size());
}

TEST_P(InstallerTest, PathWithClosingSlashAndFilesAlreadyThereAreReplaced)
{
    target.ftpPath += u'/';
    std::ofstream(siteDir / "index.php") << "old";
    ASSERT_TRUE(install()) << said();
    EXPECT_NE(readFile(siteDir / "index.php"), "old");
}

// Japanese names reach the host as its FTP server expects them (Shift-JIS on the wire).
TEST_P(InstallerTest, FolderWithAJapaneseNameIsReached)
{
    const std::string folder = "短縮 リンク";
    fs::create_directories(siteDir / folder);
    target.ftpPath += QStringLiteral("/") + QString::fromStdString(folder);
    ASSERT_TRUE(install()) << said();
    EXPECT_TRUE(fs::is_regular_file(siteDir / folder / "index.php"));
}

TEST_P(InstallerTest, PortNamedInTheHostBoxWinsOverTheDefault)
{
    target.ftpHost = QStringLiteral(" 127.0.0.1:%1 ").arg(sandboxPort(env, GetParam()));
    settings.port = 1; // nothing listens there: only the host box's port can succeed
    ASSERT_TRUE(install()) << said();
    EXPECT_TRUE(onServer(QStringLiteral("index.php")));
}

TEST_P(InstallerTest, WrongFtpPasswordStopsAtTheConnection)
{
    target.ftpPassword = QStringLiteral("not-the-password");
    EXPECT_FALSE(install());
    EXPECT_EQ(prompts.messages(),
        QStringList {
            QStringLiteral("FTP接続に失敗しました\nユーザー名またはパスワードが受け付けられませんでした.") });
    EXPECT_FALSE(onServer(QStringLiteral(".htaccess")));
    EXPECT_EQ(shown, (std::vector<bool> { true, false }));
}

TEST_P(InstallerTest, NoServerAtAllIsAConnectionFailure)
{
    settings.port = 1; // nothing listens on a privileged port here
    EXPECT_FALSE(install());
    EXPECT_EQ(prompts.messages(),
        QStringList { QStringLiteral(
            "FTP接続に失敗しました\nホストに接続できませんでした（ホスト名とポートを確認してください）.") });
}

// A script folder that is not there yet: one question naming it, then each missing level made.
TEST_P(InstallerTest, MissingFolderIsMadeLevelByLevelAfterOneQuestion)
{
    target.ftpPath = QString::fromStdString(" /public_html/" + site + "/新しい/短縮 ");
    const QString shown = QString::fromStdString("/public_html/" + site + "/新しい/短縮/");
    prompts.answerQuestion(true);
    ASSERT_TRUE(install()) << said();
    EXPECT_EQ(prompts.questions(),
        QStringList { QStringLiteral("FTP転送先PATHのフォルダーがサーバーにありません.\n%1\n"
                                     "このフォルダーを作成してインストールしますか?")
                          .arg(shown) });
    EXPECT_TRUE(prompts.messages().isEmpty()) << said();
    EXPECT_TRUE(fs::is_regular_file(siteDir / "新しい" / "短縮" / "index.php"));
    EXPECT_TRUE(fs::is_regular_file(siteDir / "新しい" / "短縮" / ".htaccess"));
}

TEST_P(InstallerTest, MissingFolderDeclinedMakesNothing)
{
    target.ftpPath = QString::fromStdString("/public_html/" + site + "/a/b");
    prompts.answerQuestion(false);
    EXPECT_FALSE(install());
    EXPECT_EQ(prompts.questions().size(), 1);
    EXPECT_TRUE(prompts.messages().isEmpty()) << said();
    EXPECT_FALSE(fs::exists(siteDir / "a"));
    EXPECT_EQ(shown, (std::vector<bool> { true, false }));
}

// A file where a level of the path should be: the folder cannot be made.
TEST_P(InstallerTest, LevelThatIsAFileIsNotOfferedForMaking)
{
    std::ofstream(siteDir / "taken") << "x";
    target.ftpPath = QString::fromStdString("/public_html/" + site + "/taken/s");
    EXPECT_FALSE(install());
    EXPECT_TRUE(prompts.questions().isEmpty());
    EXPECT_EQ(prompts.messages(),
        QStringList {
            QString::fromStdString("ディレクトリ移動に失敗しました\n/public_html/" + site + "/taken/s/") });
}

TEST_P(InstallerTest, HtaccessGoesFirstAndItsFailureStopsEverything)
{
    fs::create_directory(siteDir / ".htaccess"); // a folder of that name refuses the upload
    EXPECT_FALSE(install());
    EXPECT_EQ(prompts.messages(), QStringList { QStringLiteral("転送失敗[.htaccess]") });
    for (const QString& name : kPhpInNameOrder)
        EXPECT_FALSE(onServer(name)) << name.toStdString();
}

TEST_P(InstallerTest, FailureOfTheFirstPhpFileLetsTheOthersFollow)
{
    fs::create_directory(siteDir / "config.php");
    EXPECT_FALSE(install());
    EXPECT_EQ(prompts.messages(), QStringList { QStringLiteral("転送失敗[config.php]") });
    for (const QString& name : kPhpInNameOrder.mid(1))
        EXPECT_TRUE(onServer(name)) << name.toStdString();
}

TEST_P(InstallerTest, FailureOfALaterPhpFileStopsTheRest)
{
    fs::create_directory(siteDir / "login.php");
    EXPECT_FALSE(install());
    EXPECT_EQ(prompts.messages(), QStringList { QStringLiteral("転送失敗[login.php]") });
    const qsizetype failed = kPhpInNameOrder.indexOf(QStringLiteral("login.php"));
    for (qsizetype i = 0; i < kPhpInNameOrder.size(); ++i) {
        if (i != failed) {
            EXPECT_EQ(onServer(kPhpInNameOrder[i]), i < failed) << kPhpInNameOrder[i].toStdString();
        }
    }
}

TEST_P(InstallerTest, LeftoverTemporaryFolderIsClearedFirst)
{
    ASSERT_TRUE(QDir().mkpath(work.filePath(QStringLiteral("tmp/old/deeper"))));
    QFile stray(work.filePath(QStringLiteral("tmp/stray.php")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("<?php echo 'stray';");
    stray.close();

    ASSERT_TRUE(install()) << said();
    EXPECT_FALSE(onServer(QStringLiteral("stray.php"))) << "only the server files are sent";
}

TEST_P(InstallerTest, ATemporaryFolderThatIsALinkGoesWithoutEmptyingItsTarget)
{
    const fs::path precious = fs::path(work.filePath(QStringLiteral("precious")).toStdString());
    fs::create_directories(precious);
    std::ofstream(precious / "keep.txt") << "keep";
    fs::create_directory_symlink(precious, tmp().toStdString());

    ASSERT_TRUE(install()) << said();
    EXPECT_TRUE(fs::exists(precious / "keep.txt"));
    EXPECT_FALSE(fs::exists(precious / "index.php")) << "the files were written through the link";
    EXPECT_TRUE(onServer(QStringLiteral("index.php")));
}

TEST_P(InstallerTest, FileInThePlaceOfTheTemporaryFolderEndsWithTheSystemsWords)
{
    QFile blocker(tmp());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    try {
        install();
        ADD_FAILURE() << "no error";
    } catch (const registry::FolderError& error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(tmp())))
            << error.message().toStdString();
    }
    EXPECT_TRUE(shown.empty()) << "nothing was transferred";
    EXPECT_FALSE(onServer(QStringLiteral(".htaccess")));
    // The user's file is not ours to remove.
    EXPECT_TRUE(QFileInfo(tmp()).isFile());
    QFile::remove(tmp());
}

INSTANTIATE_TEST_SUITE_P(Transports, InstallerTest, testing::ValuesIn(sandboxTransports()),
    [](const testing::TestParamInfo<net::FtpTransport>& info) { return transportName(info.param); });

} // namespace

TEST_P(InstallerTest, TheFilesWaitingForTheUploadAreTheUsersAlone)
{
    // Looked at while the upload runs, between two files.
    std::map<std::string, fs::perms> modes;
    hooks.betweenFiles = [&] {
        for (const fs::directory_entry& entry : fs::directory_iterator(tmp().toStdString()))
            modes[entry.path().filename().string()] = entry.status().permissions();
    };
    ASSERT_TRUE(install());
    ASSERT_EQ(modes.count("config.php"), 1u);
    for (const auto& [name, mode] : modes)
        EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::owner_write) << name;
}
