// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The replacement of sync.php with the stamp of the list the client read: a list that changed
// since is not replaced, and an upload without a stamp is answered as before.

#include "tests/server/scripts_fixture.h"

#include <QCryptographicHash>

using namespace script_test;

namespace {

std::string sha1(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}

const std::string kRead = "http://a/\taa\t\t2010/05/09 07:03:00\t0\t\n";
const std::string kGrown = kRead + "http://b/\tbb\t\t2010/05/09 07:03:00\t0\t\n";
const std::string kNew = "http://c/\tcc\t\t2010/05/09 07:03:00\t0\t\n";

} // namespace

using StampedUpload = Scripts;

TEST_F(StampedUpload, ReplacesOnlyTheListItWasReadFrom)
{
    const std::string upper = [] {
        std::string stamp = sha1(kRead);
        for (char& c : stamp)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return stamp;
    }();
    struct Case
    {
        const char* situation;
        std::optional<std::string> list; // on the server before the upload
        std::optional<std::string> stamp; // sent with it
        bool replaced;
    } cases[] = {
        { "the stamp of the list as it is", kRead, sha1(kRead), true },
        { "hexadecimal in capitals", kRead, upper, true },
        { "no list, stamped as an empty one", std::nullopt, sha1(""), true },
        { "no stamp, as the clients before", kGrown, std::nullopt, true },
        { "an entry added since the read", kGrown, sha1(kRead), false },
        { "read when there was no list", kGrown, sha1(""), false },
        { "no hexadecimal text", kGrown, std::string("x"), false },
    };
    for (const Case& c : cases) {
        if (c.list)
            site().write("datalist.php", *c.list);
        else
            std::filesystem::remove(site().dir() / "datalist.php");
        auto client = loggedIn();
        client->setReferer(U() + "upload.php");
        const std::string url = U() + "sync.php" + (c.stamp ? "?stamp=" + *c.stamp : std::string());
        const Response answer = client->postMultipart(url, { { "upload_file", "datalist.tmp", kNew } });
        EXPECT_EQ(answer.status, 200L) << c.situation;
        EXPECT_EQ(answer.body, c.replaced ? "<p>success</p>" : "<p>stale</p>") << c.situation;
        EXPECT_EQ(site().read("datalist.php"), c.replaced ? kNew : *c.list) << c.situation;
        EXPECT_FALSE(site().exists("datalist.tmp")) << c.situation;
    }
}

// The stamp is the one of the bytes the download gives.
TEST_F(StampedUpload, TheDownloadGivesTheBytesTheStampIsOf)
{
    site().write("datalist.php", kRead);
    auto client = loggedIn();
    EXPECT_EQ(sha1(client->get(U() + "sync.php?mode=dl").body), sha1(kRead));
}
