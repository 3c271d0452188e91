// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/ftp.h"

#include <gtest/gtest.h>

// Path joining is pure; these cases pin the walk of changeDir.
TEST(FtpPath, ResolvesLikeAFolderWalk)
{
    struct Case
    {
        const char* dir;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        { "", "public_html/site/", "public_html/site" },
        { "", "/public_html/site/", "/public_html/site" },
        { "/public_html", "site", "/public_html/site" },
        { "/public_html/site", "/", "/" },
        { "/public_html/site", "..", "/public_html" },
        { "/", "..", "/" },
        { "", "..", ".." },
        { "a", "../..", ".." },
        { "/a//b/", "./c/./d", "/a/b/c/d" },
        { "/a", "", "/a" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(net::resolveFtpPath(c.dir, c.path), c.expected) << c.dir << " + " << c.path;
}
