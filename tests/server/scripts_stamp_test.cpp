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

TEST_F(StampedUpload, ReplacesTheListItWasReadFrom)
{
    site().write("datalist.php", kRead);
    auto client = loggedIn();
    client->setReferer(U() + "upload.php");
    // The stamp as the download gave the list, in either case of hexadecimal letters.
    const std::string read = client->get(U() + "sync.php?mode=dl").body;
    ASSERT_EQ(read, kRead);
    std::string stamp = sha1(read);
    for (char& c : stamp)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const Response answer
        = client->postMultipart(U() + "sync.php?stamp=" + stamp, { { "upload_file", "datalist.tmp", kNew } });
    EXPECT_EQ(answer.body, "<p>success</p>");
    EXPECT_EQ(site().read("datalist.php"), kNew);
}

TEST_F(StampedUpload, RefusesAListThatChangedSinceTheRead)
{
    site().write("datalist.php", kGrown);
    auto client = loggedIn();
    client->setReferer(U() + "upload.php");
    // Stamps of a list that is no longer there: the one read before an entry was added, none at
    // all (read when there was no list), and no hexadecimal text.
    for (const std::string& stamp : { sha1(kRead), sha1(""), std::string("x") }) {
        const Response answer
            = client->postMultipart(U() + "sync.php?stamp=" + stamp, { { "upload_file", "datalist.tmp", kNew } });
        EXPECT_EQ(answer.status, 200L);
        EXPECT_EQ(answer.body, "<p>stale</p>") << stamp;
        EXPECT_EQ(site().read("datalist.php"), kGrown) << stamp;
    }
    EXPECT_FALSE(site().exists("datalist.tmp"));
}

TEST_F(StampedUpload, NoListIsStampedAsAnEmptyOne)
{
    auto client = loggedIn();
    client->setReferer(U() + "upload.php");
    const Response answer
        = client->postMultipart(U() + "sync.php?stamp=" + sha1(""), { { "upload_file", "datalist.tmp", kNew } });
    EXPECT_EQ(answer.body, "<p>success</p>");
    EXPECT_EQ(site().read("datalist.php"), kNew);
}

TEST_F(StampedUpload, AnUploadWithoutAStampReplacesAsBefore)
{
    site().write("datalist.php", kGrown);
    auto client = loggedIn();
    client->setReferer(U() + "upload.php");
    const Response answer = client->postMultipart(U() + "sync.php", { { "upload_file", "datalist.tmp", kNew } });
    EXPECT_EQ(answer.body, "<p>success</p>");
    EXPECT_EQ(site().read("datalist.php"), kNew);
}
