// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/http.h"
#include "tests/platform/http_test_peer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using net::HttpClient;
using net::HttpFailure;
using net::HttpSettings;
using testpeer::HttpPeer;
using testpeer::PeerConnection;
using testpeer::PeerRequest;

namespace {

// Runs net::HttpClient against small in-process HTTP peers whose handlers script the answer to
// each request. Tests check both ends: the result the client returns, and the requests the peer
// recorded. The settings made here keep the silence time-out short, and the time-out tests pick
// their pauses around it. Cancelling acts on the whole process rather than on one client, so the
// test that uses it has to resume transfers before it ends.
HttpSettings quickSettings(int seconds = 1)
{
    HttpSettings settings;
    settings.readTimeout = std::chrono::seconds(seconds);
    return settings;
}

// Looks at nothing in the request. What the client sent is read afterwards from peer.requests().
void echoOk(const PeerRequest&, PeerConnection& connection)
{
    connection.send(testpeer::answer(200, "fine"));
}

} // namespace

// What every request carries, and what a post adds.
TEST(HttpClientRequest, GetSendsTheProgramHeadersAndNoReferer)
{
    HttpPeer peer(echoOk);
    HttpClient client(quickSettings());
    const auto result = client.get(peer.url("/page?x=1"));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "fine");

    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/page?x=1");
    EXPECT_EQ(requests[0].header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
    EXPECT_EQ(requests[0].header("Accept"), "text/html, */*");
    EXPECT_FALSE(requests[0].hasHeader("Referer"));
    EXPECT_FALSE(requests[0].hasHeader("Content-Type"));
}

TEST(HttpClientRequest, PostSendsExactlyTheBodyBytesWithTypeLengthAndReferer)
{
    HttpPeer peer(echoOk);
    HttpClient client(quickSettings());
    client.setReferer("http://127.0.0.1/site/login.php");
    // Bytes no encoder would produce on its own: a raw high byte, a zero byte, a bare LF, and
    // well past the size where libcurl would otherwise wait for "100 Continue".
    std::string body = "password=a%26b+c";
    // The length of 3 is needed because the string would otherwise end at the zero byte and lose
    // the line feed as well.
    body += std::string("\x82\x00\n", 3);
    body += std::string(2000, 'z');
    const auto result = client.post(peer.url("/site/login.php"), body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(result.ok()) << result.error;

    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, body);
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    // 16 + 3 + 2000 bytes make 2019. A length taken up to the first zero byte would come to 17.
    EXPECT_EQ(requests[0].header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(requests[0].header("Referer"), "http://127.0.0.1/site/login.php");
    EXPECT_FALSE(requests[0].hasHeader("Expect"));

    // The Referer stays until the caller clears it; the method does not carry over.
    client.get(peer.url("/next"));
    // An empty value removes the header altogether; it is not sent with an empty value.
    client.setReferer("");
    client.get(peer.url("/last"));
    // The peer's list keeps growing: index 0 is the post from above, 1 and 2 are the two gets.
    const auto later = peer.requests();
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[1].method, "GET");
    EXPECT_TRUE(later[1].body.empty());
    EXPECT_EQ(later[1].header("Referer"), "http://127.0.0.1/site/login.php");
    EXPECT_FALSE(later[2].hasHeader("Referer"));
}

TEST(HttpClientRequest, MultipartCarriesTheFilePartAndTheFields)
{
    HttpPeer peer(echoOk);
    HttpClient client(quickSettings());
    // Replaces the standard Accept value, while setHeader() adds a header the client does not send
    // by itself.
    client.setAccept("image/gif, */*");
    client.setHeader("Accept-Language", "ja");
    // Ten bytes: five for line1, then tab, x, line feed, zero and 0xFF. The explicit length keeps
    // the last two.
    const std::string fileBytes = std::string("line1\tx\n\x00\xff", 10);
    // The two optional members are the file name and the content type. Left empty, as for the mode
    // field, neither the filename attribute nor the Content-Type line is written.
    std::vector<net::MultipartPart> parts {
        { "upload_file", fileBytes, std::string("data\\datalist.tmp"),
            std::string("application/octet-stream") },
        { "mode", "up", std::nullopt, std::nullopt },
    };
    const auto result = client.postMultipart(peer.url("/site/sync.php"), parts);
    ASSERT_TRUE(result.ok()) << result.error;

    const auto requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    const PeerRequest& request = requests[0];
    EXPECT_EQ(request.header("Accept"), "image/gif, */*");
    EXPECT_EQ(request.header("Accept-Language"), "ja");
    const std::string type = request.header("Content-Type");
    ASSERT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
    // The boundary is picked by the client, so the expected body can only be built after reading
    // it from the header.
    const std::string boundary = type.substr(type.find('=') + 1);
    // The doubled backslash is a single one on the wire. It must arrive unescaped inside the
    // quoted file name.
    const std::string filePart = "--" + boundary
        + "\r\nContent-Disposition: form-data; name=\"upload_file\"; filename=\"data\\datalist.tmp\"\r\n"
          "Content-Type: application/octet-stream\r\n\r\n"
        + fileBytes + "\r\n";
    const std::string fieldPart
        = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"mode\"\r\n\r\nup\r\n";
    // Compares the whole body, so the order of the parts, each CRLF and the closing boundary with
    // its two extra dashes all count.
    EXPECT_EQ(request.body, filePart + fieldPart + "--" + boundary + "--\r\n");
}

// The cookie store belongs to one instance and starts empty.
TEST(HttpClientCookies, StoredPerInstanceAndSentBack)
{
    // Paths other than /set send the received Cookie header back in the body, which shows what the
    // client sent.
    HttpPeer peer([](const PeerRequest& request, PeerConnection& connection) {
        if (request.path() == "/set")
            connection.send(testpeer::answer(200, "set", { "Set-Cookie: PHPSESSID=abc123; path=/" }));
        else
            connection.send(testpeer::answer(200, "cookie=" + request.header("Cookie")));
    });
    HttpClient first(quickSettings());
    HttpClient second(quickSettings());
    EXPECT_TRUE(first.cookies().empty());
    ASSERT_TRUE(first.get(peer.url("/set")).ok());
    EXPECT_EQ(first.get(peer.url("/show")).body, "cookie=PHPSESSID=abc123");
    EXPECT_EQ(second.get(peer.url("/show")).body, "cookie=");
    ASSERT_EQ(first.cookies().size(), 1u);
    // libcurl lists cookies as lines of the Netscape cookie file, with tabs between the fields and
    // the name and value last.
    EXPECT_NE(first.cookies()[0].find("PHPSESSID\tabc123"), std::string::npos) << first.cookies()[0];
    EXPECT_TRUE(second.cookies().empty());
}

// Status codes outside 2xx fail as such and keep the answer.
TEST(HttpClientStatus, NonSuccessStatusIsAFailureOfItsOwnKind)
{
    HttpPeer peer([](const PeerRequest& request, PeerConnection& connection) {
        // The path carries the wanted status: /404 without its slash becomes 404.
        const int status = std::stoi(request.path().substr(1));
        connection.send(testpeer::answer(status, "<h1>" + std::to_string(status) + "</h1>"));
    });
    // One client makes all three requests, so a failure must not spoil the next one.
    HttpClient client(quickSettings());
    for (const int status : { 404, 500, 303 }) {
        client.setFollowRedirects(false);
        const auto result = client.get(peer.url("/" + std::to_string(status)));
        EXPECT_EQ(result.failure, HttpFailure::Status) << status;
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.body, "<h1>" + std::to_string(status) + "</h1>");
        // True although the request failed, because a server did reply. The transport test below
        // shows the opposite case.
        EXPECT_TRUE(result.answered());
    }
}

// Redirect chains: /hop/N redirects to /hop/N-1; /hop/0 answers.
class HttpClientRedirects : public ::testing::Test
{
protected:
    // substr(5) cuts off /hop/, so /hop/15 gives 15 and redirects to /hop/14.
    HttpPeer peer { [](const PeerRequest& request, PeerConnection& connection) {
        const int left = std::stoi(request.path().substr(5));
        if (left == 0)
            connection.send(testpeer::answer(200, "arrived"));
        else
            connection.send(
                testpeer::answer(302, "moving", { "Location: /hop/" + std::to_string(left - 1) }));
    } };
    // Declared after peer and therefore destroyed first, while the peer still exists.
    HttpClient client { quickSettings() };
};

TEST_F(HttpClientRedirects, FifteenInARowAreFollowedAndTheLastBodyReturned)
{
    const auto result = client.get(peer.url("/hop/15"));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.body, "arrived");
    EXPECT_EQ(result.finalUrl, peer.url("/hop/0"));
    // Fifteen redirects, from /hop/15 down to /hop/1, plus the final answer of /hop/0.
    EXPECT_EQ(peer.requests().size(), 16u);
}

TEST_F(HttpClientRedirects, SixteenInARowFail)
{
    const auto result = client.get(peer.url("/hop/16"));
    EXPECT_EQ(result.failure, HttpFailure::RedirectLimit);
    // Following 15 redirects from /hop/16 leads to /hop/1, the sixteenth request. Its redirect
    // would be one too many, so /hop/0 must not be asked for.
    EXPECT_LE(peer.requests().size(), 16u);
}

TEST_F(HttpClientRedirects, SwitchedOffTheRedirectItselfIsTheAnswer)
{
    client.setFollowRedirects(false);
    const auto result = client.get(peer.url("/hop/3"));
    EXPECT_EQ(result.failure, HttpFailure::Status);
    EXPECT_EQ(result.status, 302);
    EXPECT_EQ(result.body, "moving");
    EXPECT_EQ(peer.requests().size(), 1u);

    // The switch takes effect on an existing client from its next request on.
    client.setFollowRedirects(true);
    EXPECT_TRUE(client.get(peer.url("/hop/3")).ok());
}

// Which schemes a client may reach, directly or through a redirect.
struct SchemeCase
{
    // Used as the test's name, so it may hold just letters, digits and underscores and must be
    // unique.
    const char* name;
    // When set, https is refused as well. The ftp and file rows leave it off to show that those
    // schemes are refused regardless.
    bool plainHttpOnly;
    // A URL to request, or a redirect target when viaRedirect is set.
    const char* target;
    bool viaRedirect;
};

void PrintTo(const SchemeCase& c, std::ostream* out)
{
    *out << c.name;
}

class HttpClientSchemes : public ::testing::TestWithParam<SchemeCase>
{
};

TEST_P(HttpClientSchemes, OtherSchemesAreRefused)
{
    const SchemeCase& c = GetParam();
    // Capturing by reference works because GoogleTest keeps the parameter alive until the test has
    // ended.
    HttpPeer peer([&c](const PeerRequest&, PeerConnection& connection) {
        connection.send(testpeer::answer(302, "", { std::string("Location: ") + c.target }));
    });
    HttpSettings settings = quickSettings();
    settings.plainHttpOnly = c.plainHttpOnly;
    HttpClient client(settings);
    const std::string target = c.viaRedirect ? peer.url("/away") : std::string(c.target);
    const auto result = client.get(target);
    // Protocol means that the client's own rule refused the URL. An attempt that went out and
    // found nothing listening would give Transport instead.
    EXPECT_EQ(result.failure, HttpFailure::Protocol) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpClientSchemes,
    ::testing::Values(SchemeCase { "HttpsUrlOnAPlainHttpClient", true, "https://127.0.0.1:9/", false },
        SchemeCase { "RedirectToHttpsOnAPlainHttpClient", true, "https://127.0.0.1:9/", true },
        SchemeCase { "FtpUrl", false, "ftp://127.0.0.1:9/", false },
        SchemeCase { "FileUrl", false, "file:///etc/passwd", false },
        SchemeCase { "RedirectToFtp", false, "ftp://127.0.0.1:9/x", true },
        SchemeCase { "RedirectToFile", false, "file:///etc/passwd", true }),
    [](const auto& info) { return std::string(info.param.name); });

// Read time-out: silence ends a request, slow but steady data does not.
TEST(HttpClientTimeout, ServerThatSendsNothingFailsAfterTheTimeout)
{
    HttpPeer peer([](const PeerRequest&, PeerConnection& connection) { connection.pause(20000); });
    HttpClient client(quickSettings(1));
    // The steady clock is not moved by changes to the system time, so the measured wait is
    // reliable.
    const auto started = std::chrono::steady_clock::now();
    const auto result = client.get(peer.url("/silent"));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.failure, HttpFailure::Timeout) << result.error;
    // Allows 100 ms below the time-out of one second for the coarseness of timers.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    // Ended by the time-out, not by the peer giving up after 20 s.
    EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST(HttpClientTimeout, BodyThatStallsHalfwayFails)
{
    HttpPeer peer([](const PeerRequest&, PeerConnection& connection) {
        // Announces 100 bytes and sends 4, so the client knows that the body is incomplete and has
        // to keep waiting.
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nhalf");
        connection.pause(20000);
    });
    HttpClient client(quickSettings(2));
    const auto started = std::chrono::steady_clock::now();
    const auto result = client.get(peer.url("/stall"));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.failure, HttpFailure::Timeout) << result.error;
    // Counted from the last byte, not judged by an average that still remembers the headers.
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    EXPECT_LT(waited, std::chrono::seconds(5));
}

TEST(HttpClientTimeout, SlowTrickleBelowAByteASecondIsNotSilence)
{
    HttpPeer peer([](const PeerRequest&, PeerConnection& connection) {
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\n");
        for (int i = 0; i < 3; ++i) {
            // Three gaps of 1.3 s come to 3.9 s, about 0.8 bytes a second. Each gap stays under
            // the 2 s limit, so the wait must start afresh with every byte.
            connection.pause(1300);
            connection.send("y");
        }
    });
    HttpClient client(quickSettings(2));
    const auto result = client.get(peer.url("/slow"));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.body, "yyy");
}

TEST(HttpClientTimeout, TrickleLongerThanTheTimeoutSucceeds)
{
    HttpPeer peer([](const PeerRequest&, PeerConnection& connection) {
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n");
        for (int i = 0; i < 10; ++i) {
            // Ten pauses of 250 ms take 2.5 s in all, more than twice the time-out, while no
            // single silence comes near it.
            connection.pause(250);
            connection.send("x");
        }
    });
    HttpClient client(quickSettings(1));
    const auto started = std::chrono::steady_clock::now();
    const auto result = client.get(peer.url("/trickle"));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.body, "xxxxxxxxxx");
    // The whole answer took longer than the time-out allows for silence.
    EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

// Every request is bounded: an answer that never ends, or data that trickles for ever.
TEST(HttpClientLimits, AnEndlessBodyStopsAtTheSizeLimitAndIsDropped)
{
    HttpPeer peer([](const PeerRequest&, PeerConnection& connection) {
        // Without a Content-Length the client cannot know the size in advance and has to count the
        // bytes as they arrive.
        connection.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        const std::string piece(64 * 1024, 'x');
        for (int i = 0; i < 4096; ++i) // 256 MB, far past the limit
            connection.send(piece);
    });
    HttpSettings settings = quickSettings(5);
    // 1 MiB equals 16 pieces of 64 KiB, so the seventeenth crosses the limit.
    settings.limits.maxBytes = 1024 * 1024;
    HttpClient client(settings);
    const auto result = client.get(peer.url("/endless"));
    EXPECT_EQ(result.failure, HttpFailure::TooLarge) << result.error;
    // The part received before the limit is not handed out, so a caller cannot take it for a whole
    // answer.
    EXPECT_TRUE(result.body.empty());

    // An answer of exactly the limit is whole.
    HttpPeer exact([](const PeerRequest&, PeerConnection& connection) {
        connection.send(testpeer::answer(200, std::string(1024, 'y')));
    });
    // The body alone fills the new limit of 1024 bytes, so the headers sent before it must not
    // count.
    settings.limits.maxBytes = 1024;
    HttpClient fits(settings);
    EXPECT_EQ(fits.get(exact.url("/exact")).body, std::string(1024, 'y'));
    // One announced beyond it is refused before its body comes.
    HttpPeer announced([](const PeerRequest&, PeerConnection& connection) {
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 5000000\r\nConnection: close\r\n\r\n");
        // The silence outlasts the 5 s time-out. A client that waited for the body would fail with
        // Timeout, so TooLarge shows that the announced length was enough.
        connection.pause(20000);
    });
    EXPECT_EQ(fits.get(announced.url("/big")).failure, HttpFailure::TooLarge);
}

TEST(HttpClientLimits, ATrickleThatNeverGoesSilentEndsAtTheDeadline)
{
    HttpPeer peer([](const PeerRequest&, PeerConnection& connection) {
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n");
        for (int i = 0; i < 1000; ++i) {
            // The full answer would take 200 s, and the gaps of 200 ms never reach the 5 s silence
            // limit. That leaves the deadline of 1.5 s to end it.
            connection.pause(200);
            connection.send("x");
        }
    });
    HttpSettings settings = quickSettings(5);
    settings.limits.deadline = std::chrono::milliseconds(1500);
    HttpClient client(settings);
    const auto started = std::chrono::steady_clock::now();
    const auto result = client.get(peer.url("/trickle"));
    const auto waited = std::chrono::steady_clock::now() - started;
    // A passed deadline is reported as the same failure as silence; callers cannot tell the two
    // apart by kind.
    EXPECT_EQ(result.failure, HttpFailure::Timeout) << result.error;
    EXPECT_GE(waited, std::chrono::milliseconds(1400));
    EXPECT_LT(waited, std::chrono::seconds(4));
}

TEST(HttpClientLimits, CancelledTransfersEndAtOnceUntilResumed)
{
    HttpPeer peer([](const PeerRequest& request, PeerConnection& connection) {
        if (request.path() == "/quick") {
            connection.send(testpeer::answer(200, "quick"));
            return;
        }
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n");
        for (int i = 0; i < 1000; ++i) {
            connection.pause(200);
            connection.send("x");
        }
    });
    HttpClient client(quickSettings(5));
    // get() blocks this thread, so the cancel has to come from another one, half a second into the
    // running transfer.
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        net::cancelTransfers();
    });
    const auto started = std::chrono::steady_clock::now();
    const auto result = client.get(peer.url("/trickle"));
    const auto waited = std::chrono::steady_clock::now() - started;
    // Joined before the checks, because destroying a thread that is still joinable terminates the
    // program.
    closer.join();
    EXPECT_EQ(result.failure, HttpFailure::Cancelled) << result.error;
    // Well below the 5 s silence limit, so the cancel must have ended the transfer and not a
    // time-out.
    EXPECT_LT(waited, std::chrono::milliseconds(2500));
    // Cancelling is a lasting state: a request begun afterwards fails too, even one that would be
    // answered at once.
    EXPECT_EQ(client.get(peer.url("/quick")).failure, HttpFailure::Cancelled) << "a later request went out";

    // The state is not tied to this client. Left set, it would make later tests in the same
    // process fail as Cancelled.
    net::resumeTransfers();
    EXPECT_EQ(client.get(peer.url("/quick")).body, "quick");
}

TEST(HttpClientTransport, NothingListeningIsATransportFailure)
{
    HttpClient client(quickSettings());
    const auto result = client.get("http://127.0.0.1:" + std::to_string(testpeer::unusedPort()) + "/");
    EXPECT_EQ(result.failure, HttpFailure::Transport);
    // Status 0 stands for no answer at all, which is also why answered() is false.
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.answered());
}

TEST(HttpClientTransport, LineBreakInAHeaderValueIsRefusedBeforeSending)
{
    HttpPeer peer(echoOk);
    HttpClient client(quickSettings());
    // Sent as it is, the line break would end the Referer header and turn the rest into a header
    // of its own.
    client.setReferer("http://127.0.0.1/\r\nX-Injected: 1");
    EXPECT_EQ(client.get(peer.url("/")).failure, HttpFailure::Transport);
    // The failure kind alone would also fit a broken connection. The empty list proves that no
    // request reached the peer.
    EXPECT_TRUE(peer.requests().empty());
}
