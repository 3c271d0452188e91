// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Many GETs at once against scripted local peers: results by index in any order, the limits in
// flight, the stop, the cookies each transfer starts with, and TLS with a self-signed certificate.

#include "platform/bulk_get.h"
#include "tests/platform/http_test_peer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>

using namespace net;
using testpeer::HttpPeer;
using testpeer::PeerConnection;
using testpeer::PeerRequest;

namespace {

// Runs BulkGet against scripted HttpPeer servers and checks what it reports through its Qt
// signals. A test writes the peer's answers in a handler, adjusts the settings from quick() and
// passes the fetch to run(), which starts it, spins an event loop and returns an Outcome. The
// signal handlers in run() fill that record, and the assertions read it once the loops have ended.
// Peers are declared before the fetches that call them, so they outlive them. main() creates the
// Qt application first, since event loops and timers depend on it.
struct Outcome
{
    // Keyed by position in the URL list; a second result for one index would overwrite the first
    // here, but would still show in completionOrder.
    std::map<int, HttpResult> results;
    std::vector<int> completionOrder;
    int started = 0;
    bool finished = false;
    bool stopped = false;
    int signalsAfterFinish = 0;
};

BulkSettings quick()
{
    BulkSettings settings;
    settings.http.readTimeout = std::chrono::seconds(2);
    settings.deadline = std::chrono::seconds(10);
    return settings;
}

// Runs the fetch to its end, or until `untilThen` says to stop it; waits for late signals too.
Outcome run(BulkGet& fetch, const std::function<bool(const Outcome&)>& stopWhen = {})
{
    Outcome outcome;
    QEventLoop loop;
    // The loop is the context object, so these connections end with it and the lambdas cannot
    // reach the local Outcome after run() returns.
    QObject::connect(&fetch, &BulkGet::started, &loop, [&](int) {
        outcome.signalsAfterFinish += outcome.finished;
        ++outcome.started;
    });
    QObject::connect(&fetch, &BulkGet::done, &loop, [&](int index, const HttpResult& result) {
        outcome.signalsAfterFinish += outcome.finished;
        outcome.results[index] = result;
        outcome.completionOrder.push_back(index);
        // Checked after the result is stored, so the condition sees the current one; stop() is
        // thus called from inside the done signal.
        if (stopWhen && stopWhen(outcome))
            fetch.stop();
    });
    QObject::connect(&fetch, &BulkGet::finished, &loop, [&](bool stopped) {
        // Counted before the flag is set: the first finished adds 0, a second one would add 1.
        outcome.signalsAfterFinish += outcome.finished;
        outcome.finished = true;
        outcome.stopped = stopped;
        loop.quit();
    });
    // Guard for a fetch that does not finish: the loop quits after 20 s, beyond the 10 s deadline
    // of quick(), and outcome.finished stays false.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    fetch.start();
    loop.exec();
    // Anything posted after the end would show up now.
    QEventLoop late;
    // The first loop object still exists here, so its connections go on counting during these 200
    // ms.
    QTimer::singleShot(200, &late, &QEventLoop::quit);
    late.exec();
    return outcome;
}

} // namespace

TEST(BulkGet, ReportsEachResultUnderItsIndexInCompletionOrder)
{
    HttpPeer peer([](const PeerRequest& request, PeerConnection& connection) {
        const std::string path = request.path();
        if (path == "/slow") {
            connection.pause(400);
            connection.send(testpeer::answer(200, "slow"));
        } else if (path == "/missing") {
            connection.send(testpeer::answer(404, "no"));
        } else {
            connection.send(testpeer::answer(200, "body of " + path));
        }
    });
    BulkGet fetch(
        { peer.url("/slow"), peer.url("/missing"), peer.url("/a"),
            "http://127.0.0.1:" + std::to_string(testpeer::unusedPort()) + "/", "file:///etc/hostname" },
        quick());
    const Outcome outcome = run(fetch);
    ASSERT_TRUE(outcome.finished);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.started, 5);
    // Fatal, because at() below throws for an index that is missing.
    ASSERT_EQ(outcome.results.size(), 5u);
    EXPECT_TRUE(outcome.results.at(0).ok());
    EXPECT_EQ(outcome.results.at(0).body, "slow");
    EXPECT_EQ(outcome.results.at(1).failure, HttpFailure::Status);
    EXPECT_EQ(outcome.results.at(1).status, 404);
    EXPECT_EQ(outcome.results.at(2).body, "body of /a");
    EXPECT_EQ(outcome.results.at(3).failure, HttpFailure::Transport);
    EXPECT_EQ(outcome.results.at(4).failure, HttpFailure::Protocol) << "never fetched";
    EXPECT_EQ(outcome.completionOrder.back(), 0) << "the slow answer comes last";
    EXPECT_EQ(outcome.signalsAfterFinish, 0);
}

// The limit per host is the one that binds: 12 URLs over two peers at 2 each give 4 at once, below
// the 6 allowed in total. An exact 4 shows both that the limit holds and that it is used in full.
TEST(BulkGet, KeepsToTheLimitsInFlightAndPerHost)
{
    std::atomic<int> now { 0 };
    std::atomic<int> most { 0 };
    const auto handler = [&](const PeerRequest&, PeerConnection& connection) {
        const int inFlight = ++now;
        // Raises the maximum without a lock: a failed exchange reloads seen, so the loop ends when
        // this count is stored or another handler has stored one at least as high.
        for (int seen = most; inFlight > seen && !most.compare_exchange_weak(seen, inFlight);) { }
        connection.pause(100);
        // Counted down before the answer goes out, as the client may open the next request on
        // receiving it, and the peak could then read 5.
        --now;
        connection.send(testpeer::answer(200, "ok"));
    };
    HttpPeer one(handler);
    HttpPeer two(handler);
    std::vector<std::string> urls;
    for (int i = 0; i < 12; ++i)
        urls.push_back((i % 2 ? one : two).url("/x" + std::to_string(i)));
    BulkSettings settings = quick();
    settings.maxInFlight = 6;
    settings.maxPerHost = 2;
    BulkGet fetch(urls, settings);
    const Outcome outcome = run(fetch);
    EXPECT_EQ(outcome.results.size(), 12u);
    EXPECT_EQ(most.load(), 4) << "two hosts of two each";
    EXPECT_EQ(one.requests().size(), 6u);
}

TEST(BulkGet, StopEndsAtOnceAndNothingFollows)
{
    HttpPeer peer([](const PeerRequest& request, PeerConnection& connection) {
        if (request.path() != "/fast")
            connection.pause(30000); // never answers in time
        connection.send(testpeer::answer(200, "ok"));
    });
    std::vector<std::string> urls = { peer.url("/fast"), peer.url("/fast") };
    for (int i = 0; i < 20; ++i)
        urls.push_back(peer.url("/stall"));
    BulkSettings settings = quick();
    // Raised above the 2 s of quick(), so a stalled transfer cannot fail by read time-out and add
    // a third result before the stop.
    settings.http.readTimeout = std::chrono::seconds(30);
    BulkGet fetch(urls, settings);
    const Outcome outcome = run(fetch, [](const Outcome& o) { return o.results.size() == 2; });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.results.size(), 2u);
    EXPECT_EQ(outcome.signalsAfterFinish, 0);
    EXPECT_FALSE(fetch.running());
}

TEST(BulkGet, GivesEveryTransferTheCookiesAndFollowsRedirectsToTls)
{
    // Declared before the plain peer, whose handler refers to it for the redirect target.
    HttpPeer tls([](const PeerRequest&,
                     PeerConnection& connection) { connection.send(testpeer::answer(200, "secure")); },
        testpeer::PeerTransport::Tls);
    HttpPeer plain([&](const PeerRequest& request, PeerConnection& connection) {
        if (request.path() == "/to-tls")
            connection.send(testpeer::answer(302, "", { "Location: " + tls.url("/page") }));
        else
            connection.send(testpeer::answer(200, request.header("Cookie")));
    });
    BulkSettings settings = quick();
    // One line in the Netscape cookie file form, fields split by tabs: domain, subdomain flag,
    // path, secure flag, expiry, name and value. It should arrive as PHPSESSID=abc123.
    settings.cookies = { "127.0.0.1\tFALSE\t/\tFALSE\t0\tPHPSESSID\tabc123" };
    settings.verifyTls = false;
    BulkGet fetch(
        { plain.url("/cookie"), plain.url("/cookie"), plain.url("/to-tls"), tls.url("/direct") }, settings);
    const Outcome outcome = run(fetch);
    ASSERT_EQ(outcome.results.size(), 4u);
    EXPECT_EQ(outcome.results.at(0).body, "PHPSESSID=abc123");
    EXPECT_EQ(outcome.results.at(1).body, "PHPSESSID=abc123");
    EXPECT_EQ(outcome.results.at(2).body, "secure");
    EXPECT_EQ(outcome.results.at(3).body, "secure");

    // With the certificate checked, the self-signed one fails.
    BulkSettings checked = quick();
    BulkGet strict({ tls.url("/direct") }, checked);
    EXPECT_EQ(run(strict).results.at(0).failure, HttpFailure::Transport);
}

TEST(BulkGet, LimitsTheBodyOrStopsAtTheFinalHeaders)
{
    HttpPeer peer([](const PeerRequest& request, PeerConnection& connection) {
        if (request.path() == "/hop")
            connection.send(testpeer::answer(301, "moved", { "Location: /big" }));
        else
            connection.send(testpeer::answer(200, std::string(100000, 'x')));
    });
    BulkSettings limited = quick();
    limited.maxBodyBytes = 1000;
    BulkGet tooLarge({ peer.url("/big") }, limited);
    EXPECT_EQ(run(tooLarge).results.at(0).failure, HttpFailure::TooLarge);

    BulkSettings headersOnly = quick();
    headersOnly.maxBodyBytes = 0;
    // Final means after redirects: the 301 of /hop is passed over, and the 200 of /big ends the
    // transfer with an empty body.
    headersOnly.stopAtFinalHeaders = true;
    BulkGet status({ peer.url("/hop") }, headersOnly);
    // Copied, because the Outcome returned by run() is gone at the end of this statement.
    const HttpResult result = run(status).results.at(0);
    EXPECT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.finalUrl, peer.url("/big"));
    EXPECT_TRUE(result.body.empty());
}

// The link check's title read: the head of an HTML page, nothing of other answers; and one more
// try for the statuses asked.
TEST(BulkGet, ReadsTheHeadOfPagesAndRetriesTheStatusesAsked)
{
    // Makes the first request for /busy get 503 and the later ones 200.
    std::atomic<int> busy { 0 };
    HttpPeer peer([&busy](const PeerRequest& request, PeerConnection& connection) {
        if (request.path() == "/page")
            connection.send(testpeer::answer(200, "<title>t</title>" + std::string(100000, 'x'),
                { "Content-Type: text/html; charset=EUC-JP" }));
        else if (request.path() == "/picture")
            connection.send(testpeer::answer(200, std::string(100000, 'p'), { "Content-Type: image/png" }));
        else if (request.path() == "/busy")
            connection.send(busy++ == 0 ? testpeer::answer(503, "busy") : testpeer::answer(200, "ok"));
        else
            connection.send(testpeer::answer(429, "slow down"));
    });
    BulkSettings settings = quick();
    // Unlike maxBodyBytes, this cuts the body and still succeeds: the page of over 100000 bytes
    // comes back as its first 4096.
    settings.htmlPrefixBytes = 4096;
    // /busy succeeds on its second try, while /refusing gets 429 twice and ends with that status.
    settings.retryStatuses = { 429, 503 };
    settings.retryPause = std::chrono::milliseconds(100);
    BulkGet fetch(
        { peer.url("/page"), peer.url("/picture"), peer.url("/busy"), peer.url("/refusing") }, settings);
    const Outcome outcome = run(fetch);
    const HttpResult& page = outcome.results.at(0);
    EXPECT_TRUE(page.ok()) << page.error;
    EXPECT_EQ(page.body.size(), 4096u);
    EXPECT_EQ(page.body.rfind("<title>t</title>", 0), 0u);
    EXPECT_EQ(page.contentType, "text/html; charset=EUC-JP");
    EXPECT_TRUE(outcome.results.at(1).ok());
    EXPECT_TRUE(outcome.results.at(1).body.empty());
    EXPECT_TRUE(outcome.results.at(2).ok()) << outcome.results.at(2).error;
    EXPECT_EQ(outcome.results.at(3).status, 429); // still refusing after the second try
    EXPECT_EQ(outcome.results.at(3).failure, HttpFailure::Status);
    // Each transfer starts and ends once for its receiver, retried or not.
    EXPECT_EQ(outcome.started, 4);
    EXPECT_EQ(outcome.completionOrder.size(), 4u);
    int asked = 0;
    for (const PeerRequest& request : peer.requests())
        asked += request.path() == "/busy" || request.path() == "/refusing";
    EXPECT_EQ(asked, 4);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
