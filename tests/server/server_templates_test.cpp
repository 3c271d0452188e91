// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "server/templates/server_templates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <string>

namespace {

using server_templates::installableFile;
using server_templates::installOrder;
using server_templates::templateText;

// The order is compared as well as the names, so adding, dropping or moving a built-in file fails
// here until the expected list is changed too.
TEST(ServerTemplates, InstallOrderNamesEveryBuiltInFile)
{
    const QStringList expected = { ".htaccess", "index.php", "config.php", "logout.php", "login.php",
        "shorten.php", "rules.php", "sync.php", "logget.php", "logdel.php" };
    EXPECT_EQ(installOrder(), expected);
    for (const QString& name : installOrder())
        EXPECT_FALSE(templateText(name).isEmpty()) << name.toStdString();
    // Empty bytes are how an unlisted name is refused. The second name ends in a listed one, which
    // shows that a path in front of it is not stripped.
    EXPECT_TRUE(installableFile("datalist.php", "pw").isEmpty());
    EXPECT_TRUE(installableFile("../config.php", "pw").isEmpty());
}

// Every line ends with CR LF, the last one included, and nothing else changes outside
// the password assignment.
TEST(ServerTemplates, InstallableBytesEndEveryLineWithCrLf)
{
    for (const QString& name : installOrder()) {
        const QByteArray bytes = installableFile(name, "secret");
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // Each half of a pair checks the other: in "a\r\n" the CR at 1 looks ahead to 2 and
            // the LF at 2 looks back to 1. The bounds tests come first so that a lone LF at the
            // start or CR at the end fails without reading outside the array.
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
            }
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
            }
        }
        QByteArray asLf = bytes;
        asLf.replace("\r\n", "\n");
        // config.php is left out because installing rewrites its password assignment, so it cannot
        // match its template.
        if (name != QLatin1String("config.php")) {
            EXPECT_EQ(asLf, templateText(name));
        }
    }
}

// config.php as PHP reads it after installation: the value of the password and whether
// it counts as set. Warnings go to the output too, so they fail the comparison.
QString phpReadsPassword(const QByteArray& configBytes, bool* set)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("config.php"));
    if (!file.open(QIODevice::WriteOnly))
        return "<cannot write>";
    file.write(configBytes);
    file.close();
    QProcess php;
    // -n keeps the machine's php.ini from changing the result. The hex form carries any password
    // byte unchanged and never contains the bar, so "1234" that counts as set prints 31323334|set.
    // The path travels as its own argument, with no shell quoting involved.
    php.start("/usr/bin/php",
        { "-n", "-d", "error_reporting=-1", "-d", "display_errors=stdout", "-r",
            "include $argv[1]; echo bin2hex($pstrPassword), '|', $pbPasswordSet ? 'set' : 'unset';",
            file.fileName() });
    if (!php.waitForFinished(20000))
        return "<php did not finish>";
    const QByteArray out = php.readAllStandardOutput();
    const qsizetype bar = out.lastIndexOf('|');
    if (bar < 0)
        return "<php said: " + QString::fromUtf8(out) + ">";
    *set = out.mid(bar + 1) == "set";
    return QString::fromUtf8(QByteArray::fromHex(out.left(bar)));
}

// Both passwords are UTF-8: typed goes to the installer, configured is what PHP must end up
// holding. They differ only where blanks are trimmed.
struct PasswordCase
{
    const char* situation;
    const char* typed;
    const char* configured;
};

// GoogleTest finds this through the namespace of PasswordCase, so it has to stay beside the
// struct. Failures then show the situation instead of raw bytes.
void PrintTo(const PasswordCase& c, std::ostream* out)
{
    *out << c.situation;
}

class ConfiguredPassword : public testing::TestWithParam<PasswordCase>
{
};

TEST_P(ConfiguredPassword, PhpReadsExactlyTheTrimmedPassword)
{
    const PasswordCase& c = GetParam();
    bool set = false;
    const QByteArray config = installableFile("config.php", QString::fromUtf8(c.typed));
    EXPECT_EQ(phpReadsPassword(config, &set), QString::fromUtf8(c.configured));
    EXPECT_TRUE(set);
    // No case uses 0000 as its password, so a match cannot come from the typed text.
    EXPECT_FALSE(config.contains("\"0000\"")) << "placeholder left in place";
}

INSTANTIATE_TEST_SUITE_P(ServerTemplates, ConfiguredPassword,
    testing::Values(PasswordCase { "digits", "1234", "1234" }, PasswordCase { "plain", "secret", "secret" },
        PasswordCase { "double quote", "pa\"ss", "pa\"ss" },
        PasswordCase { "backslashes", "\\back\\slash\\", "\\back\\slash\\" },
        PasswordCase { "dollar variable", "$pstrPassword{$x}${y}", "$pstrPassword{$x}${y}" },
        PasswordCase { "single quote", "it's", "it's" },
        PasswordCase { "markup characters", "a&b<c>d;", "a&b<c>d;" },
        PasswordCase { "php code", "'); echo 'owned'; //?><?php", "'); echo 'owned'; //?><?php" },
        PasswordCase { "inner spaces", "two words  here", "two words  here" },
        PasswordCase { "surrounding blanks trimmed", " \t padded \r\n", "padded" },
        PasswordCase { "japanese", "パスワード日本語", "パスワード日本語" }),
    [](const testing::TestParamInfo<PasswordCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "double quote" becomes
        // double_quote. Situations must stay distinct after that replacement, since duplicate
        // names are rejected.
        std::string name;
        for (const char* p = info.param.situation; *p != '\0'; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A template installed without the installer must not let anyone in with the
// placeholder: it is not a password.
TEST(ServerTemplates, UninstalledPlaceholderCountsAsUnset)
{
    // Starts as true so that a PHP run that fails also fails the test, although the returned text
    // is ignored.
    bool set = true;
    QByteArray raw = templateText("config.php");
    ASSERT_TRUE(raw.contains("$pstrPassword = \"0000\";"));
    phpReadsPassword(raw, &set);
    EXPECT_FALSE(set);
}

} // namespace
