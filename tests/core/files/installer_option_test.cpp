// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/files/installer_option.h"
#include "tests/core/files/files_test_support.h"

namespace {

// Checks how the auto-install tick is kept as AUTOINST in the [ENV] section of an ini file. Tests
// write the tick or raw bytes, then compare the file's exact text and the value read back, so both
// the format and the care for foreign lines are pinned.
const QString iniPath = QString::fromUtf16(files::kConfigIniPath);

class InstallerOptionTest : public WorkFolder
{
};

TEST_F(InstallerOptionTest, MissingFileMeansNotTicked)
{
    EXPECT_FALSE(files::readAutoInstall(work()));
}

TEST_F(InstallerOptionTest, WritesTheEnvSectionAndReadsItBack)
{
    ASSERT_TRUE(files::writeAutoInstall(work(), true).ok());
    EXPECT_EQ(readBytes(iniPath), "[ENV]\r\nAUTOINST=1\r\n");
    EXPECT_TRUE(files::readAutoInstall(work()));

    ASSERT_TRUE(files::writeAutoInstall(work(), false).ok());
    EXPECT_EQ(readBytes(iniPath), "[ENV]\r\nAUTOINST=0\r\n");
    EXPECT_FALSE(files::readAutoInstall(work()));
}

TEST_F(InstallerOptionTest, OtherLinesOfTheFileAreKept)
{
    // The same key under [OTHER] must be neither read nor changed. Section and key match in any
    // letter case: the [env] header stays as typed, while "autoinst = 0" is replaced in its place
    // by "AUTOINST=1".
    writeBytes(
        iniPath, "; note\r\n[OTHER]\r\nAUTOINST=5\r\n[env]\r\nautoinst = 0\r\nX=1\r\n[LAST]\r\nY=2\r\n");
    EXPECT_FALSE(files::readAutoInstall(work()));
    ASSERT_TRUE(files::writeAutoInstall(work(), true).ok());
    EXPECT_EQ(readBytes(iniPath),
        "; note\r\n[OTHER]\r\nAUTOINST=5\r\n[env]\r\nAUTOINST=1\r\nX=1\r\n[LAST]\r\nY=2\r\n");
    EXPECT_TRUE(files::readAutoInstall(work()));

    // With the section present but the key absent, the new line goes to the end of [ENV], before
    // [LAST].
    writeBytes(iniPath, "[ENV]\r\nX=1\r\n[LAST]\r\n");
    ASSERT_TRUE(files::writeAutoInstall(work(), true).ok());
    EXPECT_EQ(readBytes(iniPath), "[ENV]\r\nX=1\r\nAUTOINST=1\r\n[LAST]\r\n");
}

struct ValueCase
{
    friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
    const char* text;
    bool ticked;
};

// WorkFolder already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InstallerValueTest : public WorkFolder, public ::testing::WithParamInterface<ValueCase>
{
};

TEST_P(InstallerValueTest, AnyNonZeroNumberIsTicked)
{
    writeBytes(iniPath, std::string("[ENV]\r\nAUTOINST=") + GetParam().text + "\r\n");
    EXPECT_EQ(files::readAutoInstall(work()), GetParam().ticked) << GetParam().text;
}

// The whole value must be a number: "1x" is not read as 1, and a negative one such as -3 still
// counts as ticked.
INSTANTIATE_TEST_SUITE_P(Values, InstallerValueTest,
    ::testing::Values(ValueCase { "1", true }, ValueCase { "0", false }, ValueCase { "-3", true },
        ValueCase { "", false }, ValueCase { "yes", false }, ValueCase { "1x", false }));

TEST_F(InstallerOptionTest, BinaryContentReadsAsNotTicked)
{
    // The explicit length keeps the leading NUL from ending the string. Such content must not stop
    // a later write from being read back.
    writeBytes(iniPath, std::string("\0\xff[ENV\r\n=\r\n[]\r\nAUTOINST\r\n", 24));
    EXPECT_FALSE(files::readAutoInstall(work()));
    EXPECT_TRUE(files::writeAutoInstall(work(), true).ok());
    EXPECT_TRUE(files::readAutoInstall(work()));
}

} // namespace
