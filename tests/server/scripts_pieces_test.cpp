// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// A list above PHP's upload limits sent to sync.php in pieces, by the program's own client on
// the real web server: the whole list replaces the old one exactly; a cut or damaged upload
// leaves the old list.

#include "datalist/http_upload_pieces.h"
#include "server/client/script_client.h"
#include "tests/server/scripts_fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace script_test;

namespace {

// The limits of PHP's defaults for a file and a little above them for a request.
const std::string kLimits = "php_value upload_max_filesize 2M\nphp_value post_max_size 8M\n";
// The same limits as in kLimits, in bytes: 2M is 2,097,152 and 8M is 8,388,608. Change them
// together, since the test compares them with what the server reports.
constexpr long long kUploadMax = 2 * 1024 * 1024;
constexpr long long kPostMax = 8 * 1024 * 1024;

// Lower-case hex digits, used both for the checksum of a sent list and for the stamp that names
// the list to be replaced.
std::string sha1(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}

// A list of `entries` lines as the program writes them, each line told apart by its number.
std::string listOf(int entries, const std::string& name)
{
    std::string list;
    // The same arguments give the same bytes, so a list can be compared as a whole. The number is
    // part of the short string too, as in "bulk99999", which keeps the strings distinct.
    for (int i = 0; i < entries; ++i)
        list += "http://example.com/" + name + "/landing-page?item=" + std::to_string(i)
            + "&ref=abcdef&utm=letter\t" + name + std::to_string(i) + "\tメモ " + std::to_string(i)
            + "\t2020/01/01 00:00:00\t" + std::to_string(i % 97) + "\tカテゴリ\n";
    return list;
}

const std::string kOld = "http://old/\told\t\t2010/05/09 07:03:00\t0\t\n";
const std::string kId = "0123456789abcdef0123456789abcdef";

// Prepares a site with low upload limits and a one-line old list. piece() and put() send the two
// steps of an upload by hand, so that a test can leave out, repeat or damage a step, which the
// program's own sendInPieces() gives no handle for.
class PiecedUpload : public Scripts
{
protected:
    void SetUp() override
    {
        Scripts::SetUp();
        // Appended to the .htaccess that is already there, so its rules stay in force next to the
        // limits.
        site().write(".htaccess", site().read(".htaccess") + kLimits);
        site().write("datalist.php", kOld);
    }

    // Files of uploads in pieces left in the script folder.
    std::vector<std::string> leftPieces()
    {
        std::vector<std::string> left;
        for (const std::string& name : site().listing())
            if (name.starts_with("datalist.upload."))
                left.push_back(name);
        return left;
    }

public:
    // Public because the cases below call it through a PiecedUpload reference, and a test class
    // derived from this one may not reach protected members that way. The offset is sent as given,
    // right or wrong, and judging it is left to the server.
    Response piece(HttpClient& client, const std::string& id, std::size_t offset, const std::string& bytes)
    {
        return client.postMultipart(
            U() + "sync.php?mode=piece&upload=" + id + "&offset=" + std::to_string(offset),
            { { "upload_file", "datalist.piece", bytes } });
    }

    // Size and checksum describe the full list, whatever pieces were sent before, so the server
    // can tell an incomplete or altered upload. The stamp is the SHA-1 of the list the sender
    // believes it is replacing.
    Response put(HttpClient& client, const std::string& id, const std::string& list, const std::string& stamp)
    {
        return client.post(U() + "sync.php?mode=put&upload=" + id + "&size=" + std::to_string(list.size())
                + "&sha1=" + sha1(list) + "&stamp=" + stamp,
            {});
    }
};

TEST_F(PiecedUpload, HundredThousandEntriesReplaceTheListExactly)
{
    const std::string list = listOf(100000, "bulk");
    // Makes sure the list exceeds both limits. A smaller one could pass in a single request, and
    // the refusal below would prove nothing.
    ASSERT_GT(list.size(), std::size_t(12 * 1024 * 1024));

    ScriptClient client;
    ASSERT_TRUE(client.script_login(QString::fromStdString(U()), QString::fromStdString(kPassword)));
    const std::optional<datalist::UploadLimits> limits = datalist::askUploadLimits(client, U());
    ASSERT_TRUE(limits.has_value());
    // Also shows that the limits written to .htaccess are in effect.
    EXPECT_EQ(limits->uploadMax, kUploadMax);
    EXPECT_EQ(limits->postMax, kPostMax);
    const long long room = datalist::pieceRoom(*limits);
    EXPECT_LE(room, kUploadMax);

    // In one request the host refuses it, as it refuses every list above the limits.
    net::MultipartPart whole { "upload_file", list, "data\\datalist.tmp", "application/octet-stream" };
    const net::HttpResult refused = client.postMultipart(U() + "sync.php?stamp=" + sha1(kOld), { whole });
    EXPECT_EQ(refused.status, 403);
    // The refused request must leave the old list in place, as the upload in pieces that follows
    // again gives the old list's SHA-1 as its stamp.
    EXPECT_EQ(site().read("datalist.php"), kOld);

    EXPECT_EQ(datalist::sendInPieces(client, U(), list, sha1(kOld), room), datalist::PiecesSent::Done);
    // Compared inside EXPECT_TRUE so that a failure prints one sentence and not two lists of more
    // than 12 MB.
    EXPECT_TRUE(site().read("datalist.php") == list) << "the list on the server is not the one sent";
    EXPECT_TRUE(leftPieces().empty());
    const auto requests = site().webAccessLog();
    // Shows that the list really went in pieces. The division rounds down, so this is a lower
    // bound: 12.5 MiB with room for 2 MiB needs at least 6.
    EXPECT_GE(std::count_if(requests.begin(), requests.end(),
                  [](const std::string& line) { return line.find("mode=piece") != std::string::npos; }),
        list.size() / static_cast<std::size_t>(room));

    // A visitor of an entry of the new list is sent to its target.
    HttpClient visitor;
    // Entry 99999 is the last line, so a list cut short at its end would not have it.
    const Response visit = visitor.get(U() + "index.php?surl=bulk99999");
    EXPECT_EQ(visit.status, 302);
    EXPECT_EQ(visit.header("Location").value_or(""),
        "http://example.com/bulk/landing-page?item=99999&ref=abcdef&utm=letter");
}

TEST_F(PiecedUpload, ACutOrDamagedUploadLeavesTheOldList)
{
    const std::string list = listOf(3000, "cut");
    const std::size_t half = list.size() / 2;
    const std::string first = list.substr(0, half);
    const std::string second = list.substr(half);
    struct Case
    {
        const char* situation;
        std::function<Response(PiecedUpload&, HttpClient&)> send; // the last answer
        long status;
    } cases[] = {
        { "cut after the first piece: put the half that came",
            [&](PiecedUpload& t, HttpClient& c) {
                t.piece(c, kId, 0, first);
                return t.put(c, kId, list, sha1(kOld));
            },
            403 },
        { "a piece sent twice",
            [&](PiecedUpload& t, HttpClient& c) {
                t.piece(c, kId, 0, first);
                // Repeats the last ten bytes at their true place. The content is right, but the
                // offset lies before the end of what has arrived, and that alone must get it
                // refused.
                const Response again = t.piece(c, kId, first.size() - 10, first.substr(first.size() - 10));
                EXPECT_EQ(again.status, 403) << "a piece not at the end was taken";
                t.piece(c, kId, half, second);
                // The answer to the repeat is not looked at. The put shows its effect: had the
                // half been added twice, size and checksum would not match.
                t.piece(c, kId, half, second);
                return t.put(c, kId, list, sha1(kOld));
            },
            200 }, // the piece at the wrong place is refused, the list is whole
        { "a gap between the pieces",
            [&](PiecedUpload& t, HttpClient& c) {
                t.piece(c, kId, 0, first);
                // Skips one byte and gives the true offset of the rest, so nothing but the gap
                // itself is wrong.
                return t.piece(c, kId, half + 1, second.substr(1));
            },
            403 },
        { "a piece damaged on the way",
            [&](PiecedUpload& t, HttpClient& c) {
                t.piece(c, kId, 0, first);
                std::string damaged = second;
                // Flips one bit and keeps the length, so the size still matches and only the
                // checksum can reveal the damage.
                damaged[10] ^= 1;
                t.piece(c, kId, half, damaged);
                return t.put(c, kId, list, sha1(kOld));
            },
            403 },
        { "the list changed before the put",
            [&](PiecedUpload& t, HttpClient& c) {
                t.piece(c, kId, 0, first);
                t.piece(c, kId, half, second);
                return t.put(c, kId, list, sha1("another list read\n"));
            },
            200 }, // answered "stale"
        { "an upload name the client cannot have made",
            [&](PiecedUpload& t, HttpClient& c) { return t.piece(c, "../datalist", 0, list); }, 403 },
        { "not logged in",
            [&](PiecedUpload& t, HttpClient&) {
                // A client of its own without a login. The logged-in one handed to the case stays
                // unused.
                HttpClient stranger;
                t.piece(stranger, kId, 0, first);
                t.piece(stranger, kId, half, second);
                return t.put(stranger, kId, list, sha1(kOld));
            },
            302 },
    };
    // Each case starts from the old list and a new login. The status alone does not decide, as
    // both a replaced list and a stale one answer 200, so the stored list is compared too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        site().write("datalist.php", kOld);
        auto client = loggedIn();
        client->setReferer(U() + "upload.php");
        const Response last = c.send(*this, *client);
        EXPECT_EQ(last.status, c.status);
        // The expectation hangs on the text of the situation. Rewording that case, or the stale
        // one checked below, means changing the comparison as well.
        const bool whole = std::string(c.situation) == "a piece sent twice";
        EXPECT_EQ(site().read("datalist.php") == list, whole);
        if (!whole) {
            EXPECT_EQ(site().read("datalist.php"), kOld);
        }
        if (std::string(c.situation) == "the list changed before the put") {
            EXPECT_NE(last.body.find("<p>stale</p>"), std::string::npos);
        }
        // The cases share kId, so pieces left by one would put the next one's first piece at the
        // wrong offset.
        for (const std::string& name : leftPieces())
            std::filesystem::remove(site().dir() / name);
    }
}

// The pieces of an upload cut off long ago go with the next upload; those of one under way stay.
TEST_F(PiecedUpload, PiecesOfAnUploadCutLongAgoAreRemoved)
{
    site().write("datalist.upload.ffffffffffffffffffffffffffffffff", "cut off\n");
    // Set after writing, since the write itself stamps the file with the present time. The second
    // file keeps its fresh time and so counts as under way.
    std::filesystem::last_write_time(site().dir() / "datalist.upload.ffffffffffffffffffffffffffffffff",
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
    site().write("datalist.upload.eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", "under way\n");
    auto client = loggedIn();
    client->setReferer(U() + "upload.php");
    EXPECT_EQ(piece(*client, kId, 0, "http://a/\ta\t\t\t\t\n").status, 200);
    // The order matters in this comparison: the id starting with a digit comes before the one made
    // of letters.
    EXPECT_EQ(leftPieces(),
        (std::vector<std::string> {
            "datalist.upload." + kId, "datalist.upload.eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee" }));
    // The web never sees a piece.
    HttpClient visitor;
    EXPECT_EQ(visitor.get(U() + "datalist.upload." + kId).status, 403);
}

} // namespace

int main(int argc, char* argv[])
{
    // Created before the tests run and kept until they end, for Qt classes that need an
    // application object.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
