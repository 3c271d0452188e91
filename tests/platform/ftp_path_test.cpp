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

// The host box of a server may carry a port; anything that is not a plain port stays the host.
TEST(FtpHost, SplitsAPortOffTheHostBox)
{
    struct Case
    {
        const char* field;
        const char* host;
        int port;
    };
    const Case cases[] = {
        { "ftp.example.jp", "ftp.example.jp", 21 },
        { "  ftp.example.jp ", "ftp.example.jp", 21 },
        { "127.0.0.1:2121", "127.0.0.1", 2121 },
        { "[::1]:2121", "[::1]", 2121 },
        { "::1", "::1", 21 },
        { "[::1]", "[::1]", 21 },
        { "host:", "host:", 21 },
        { "host:0", "host:0", 21 },
        { "host:65536", "host:65536", 21 },
        { "host:21a", "host:21a", 21 },
        { ":2121", ":2121", 21 },
        { "", "", 21 },
    };
    for (const Case& c : cases) {
        const net::FtpEndpoint endpoint = net::splitFtpHost(c.field);
        EXPECT_EQ(endpoint.host, c.host) << c.field;
        EXPECT_EQ(endpoint.port, c.port) << c.field;
    }
    EXPECT_EQ(net::splitFtpHost("host", 2100).port, 2100);
}
