// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/key_file.h"
#include "platform/secret.h"
#include "tests/support/case_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The texts of the round trips show as text, short and on one line.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << test_support::caseText(text.toStdString()) << '"';
}
QT_END_NAMESPACE

namespace {

using Status = secret::UnprotectResult::Status;

// Gives each test a temporary folder of its own and points the secret module at a key folder
// inside it. SetUp does not create that key folder, so the first protect() has to make both the
// folder and the key. The key folder is a setting of the module, not of the fixture, so a test may
// point it elsewhere: SetUp sets it again before the next test.
class SecretTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        secret::setKeyFolder(keyFolder());
    }
    QString keyFolder() const { return m_dir.filePath(QStringLiteral("config/vomra")); }
    QString keyFile() const { return keyFolder() + QStringLiteral("/ltrvo.key"); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

class SecretRoundTripTest : public SecretTest, public ::testing::WithParamInterface<QString>
{
};

TEST_P(SecretRoundTripTest, ProtectedTextIsPrintableAndOpensToThePlainText)
{
    const QString plain = GetParam();
    const secret::ProtectResult sealed = secret::protect(plain);
    ASSERT_TRUE(sealed.ok()) << sealed.error.toStdString();
    EXPECT_TRUE(secret::isProtected(sealed.text));

    // The prefix is cut off by its length, so only the part that must be base64 is checked
    // character by character.
    const QString body = sealed.text.mid(QString::fromUtf16(secret::kPrefix).size());
    for (QChar c : body)
        EXPECT_TRUE(
            c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('/') || c == QLatin1Char('='))
            << "not base64: " << sealed.text.toStdString();
    // Short texts are left out because they prove nothing: "p" is itself a base64 letter and may
    // turn up by chance, and every string contains the empty one.
    if (plain.size() > 2) {
        EXPECT_FALSE(sealed.text.contains(plain));
    }

    const secret::UnprotectResult opened = secret::unprotect(sealed.text);
    EXPECT_EQ(opened.status, Status::Decrypted);
    EXPECT_EQ(opened.text, plain);
}

// The empty text is sealed like any other and must open as Decrypted, not as Plain. The others
// cover a space, double-byte characters, a surrogate pair followed by quotes, a comma and a line
// break, and a text of 500 characters.
INSTANTIATE_TEST_SUITE_P(Texts, SecretRoundTripTest,
    ::testing::Values(QString(), QStringLiteral("p"), QStringLiteral("pass word"),
        QStringLiteral("パスワード①"), QStringLiteral("😀\",\"\r\n"), QString(500, QLatin1Char('x'))));

TEST_F(SecretTest, EachProtectionDiffers)
{
    // Same key and same text, yet two results: equal stored values would show that two secrets are
    // equal. Two failed calls that both return an empty text would fail here too.
    EXPECT_NE(secret::protect(QStringLiteral("same")).text, secret::protect(QStringLiteral("same")).text);
}

TEST_F(SecretTest, KeyFileIsOwnerOnlyAndOutlivesTheRun)
{
    const QString sealed = secret::protect(QStringLiteral("kept")).text;
    const QFileInfo key(keyFile());
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.size(), 32);
    // Qt reports the rights of the current user in bits of their own, next to those of the owner.
    // They are masked out, and what is left must be exactly owner read and write, so a single
    // group, other or execute bit fails the test.
    EXPECT_EQ(key.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    secret::setKeyFolder(keyFolder()); // a new run reads the key from disk
    EXPECT_EQ(secret::unprotect(sealed).text, QStringLiteral("kept"));
}

// A value that does not open stays as stored; the prefix tells whether it was meant to be sealed.
TEST_F(SecretTest, ValuesThatDoNotOpen)
{
    const QString sealed = secret::protect(QStringLiteral("x")).text;
    QString tampered = sealed;
    // The third character from the end lies before any base64 padding, which is at most two
    // characters long. The swap always gives a different letter: 'A' becomes 'B', anything else
    // becomes 'A'.
    tampered[tampered.size() - 3]
        = tampered[tampered.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QString prefix = QString::fromUtf16(secret::kPrefix);

    // Without the prefix a value is Plain, even when empty. With the prefix it is Failed whether
    // the body is altered, absent, not base64, or valid base64 that is too little: "AAAA" decodes
    // to only three bytes.
    const std::vector<std::pair<QString, Status>> cases {
        { QStringLiteral("plain password"), Status::Plain },
        { QString(), Status::Plain },
        { tampered, Status::Failed },
        { prefix, Status::Failed },
        { prefix + QStringLiteral("!!!not base64"), Status::Failed },
        { prefix + QStringLiteral("AAAA"), Status::Failed },
    };
    for (const auto& [stored, status] : cases) {
        const secret::UnprotectResult opened = secret::unprotect(stored);
        EXPECT_EQ(opened.status, status) << stored.toStdString();
        EXPECT_EQ(opened.text, stored);
    }

    // The value is intact here, but the folder now set has no key. Opening must fail and must
    // leave the folder without one.
    secret::setKeyFolder(path(QStringLiteral("someone-else")));
    EXPECT_EQ(secret::unprotect(sealed).status, Status::Failed);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("someone-else/ltrvo.key"))))
        << "reading must not make a key";
}

TEST_F(SecretTest, ADamagedKeyFileIsNeverReplaced)
{
    ASSERT_TRUE(QDir().mkpath(keyFolder()));
    QFile key(keyFile());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("short");
    // Closing writes the buffered five bytes to disk, so protect() finds a key file of the wrong
    // length instead of none.
    key.close();

    const secret::ProtectResult sealed = secret::protect(QStringLiteral("x"));
    EXPECT_FALSE(sealed.ok());
    EXPECT_TRUE(sealed.text.isEmpty());
    EXPECT_TRUE(sealed.error.contains(QStringLiteral("壊れています"))) << sealed.error.toStdString();
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.readAll(), QByteArray("short"));
}

TEST_F(SecretTest, AKeyFolderThatCannotBeMadeIsReported)
{
    // A regular file stands where the parent folder would have to be, so creating "file/sub" fails
    // whatever rights the user running the test has.
    QFile blocker(path(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    secret::setKeyFolder(path(QStringLiteral("file/sub")));
    const secret::ProtectResult sealed = secret::protect(QStringLiteral("x"));
    EXPECT_FALSE(sealed.ok());
    EXPECT_TRUE(sealed.text.isEmpty());
}

// The way the key is placed where hard links are missing (Windows): whole or not at all.
TEST_F(SecretTest, AKeyPlacedByRenameIsNeverSeenShortAndNeverReplacesAnother)
{
    ASSERT_TRUE(QDir().mkpath(keyFolder()));
    const QByteArray key(32, 'k');
    bool looked = false;
    // The callback runs between writing the temporary file and renaming it. At that moment the
    // final name must not exist, the temporary file must hold all 32 bytes, and it must lie in the
    // same folder, because a rename is atomic only within one file system.
    ASSERT_TRUE(secret::detail::placeKeyByRename(keyFile(), key, [&](const QString& temp) {
        looked = true;
        EXPECT_FALSE(QFileInfo::exists(keyFile())) << "the key is visible before it is whole";
        EXPECT_EQ(QFileInfo(temp).size(), key.size());
        EXPECT_EQ(QFileInfo(temp).absolutePath(), QFileInfo(keyFile()).absolutePath());
    }));
    // Without this flag the checks inside the callback would pass unnoticed if it were never
    // called.
    EXPECT_TRUE(looked);
    QFile placed(keyFile());
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), key);
    placed.close();

    // A key that is already there counts as success: the call returns true, but the file keeps its
    // 'k' bytes and the 'x' bytes are dropped.
    EXPECT_TRUE(secret::detail::placeKeyByRename(keyFile(), QByteArray(32, 'x')));
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), key) << "another process's key was replaced";
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // found.
    EXPECT_EQ(
        QDir(keyFolder()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("ltrvo.key") })
        << "a temporary file stayed behind";
}

TEST_F(SecretTest, TheReasonNamesAMissingOrAnotherKey)
{
    // No key exists yet, so the reason says that it is missing. The protect() call below creates
    // one, after which the reason changes to a key that does not match.
    EXPECT_TRUE(secret::unreadableReason().contains(QStringLiteral("ありません")));
    ASSERT_TRUE(secret::protect(QStringLiteral("x")).ok());
    EXPECT_TRUE(secret::unreadableReason().contains(QStringLiteral("違います")));
}

} // namespace
