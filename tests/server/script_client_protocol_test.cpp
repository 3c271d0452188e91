// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The script client's conversation against a scripted peer that can answer the way the real
// scripts never do: other redirect codes for the password post, failing status codes,
// silence. Every answer sets a cookie, so the cookie store shows whether the client was reset.

#include "server/client/script_client.h"
#include "tests/platform/http_test_peer.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

using testpeer::HttpPeer;
using testpeer::PeerConnection;
using testpeer::PeerRequest;

namespace {

// Drives ScriptClient against an in-process HTTP server and checks what the client sent, what it
// returned and what state it was left in. FakeScripts imitates the script folder under /site/: its
// handler picks an answer from the request's path and method and from one login flag, and the peer
// keeps the requests for later inspection. A test sets the answers first, then runs check_proc or
// script_login, then compares the recorded requests and the cookie store. Since the fake's answers
// carry a cookie, an empty store after a request that was answered means the client began a new
// conversation.
const char kLoginForm[]
    = "<form method=\"post\" action=\"login.php\">password:<input name=\"password\" /></form>";
const char kShortenForm[] = "<p>shorten</p><form method=\"post\" action=\"shorten.php\"></form>";

// How the peer answers the password post, and whether the login took.
struct PostAnswer
{
    // The defaults describe a successful login: a redirect, with the login flag set.
    int status = 302;
    bool logsIn = true;
};

// Knows a single login state for the whole server, not one per cookie. It suits one client at a
// time.
class FakeScripts
{
public:
    FakeScripts()
        : peer(
            [this](const PeerRequest& request, PeerConnection& connection) { handle(request, connection); })
    { }

    // Ends in "/", which the client needs because it appends script names such as "logout.php"
    // directly.
    QString base() const { return QString::fromStdString(peer.url("/site/")); }

    // Compares the path without its query, so "/site/" also finds a request whose target was
    // "/site/?mode=check". The order of arrival is kept, and a path never requested gives an empty
    // vector.
    std::vector<PeerRequest> requestsTo(const std::string& path) const
    {
        std::vector<PeerRequest> found;
        for (const PeerRequest& request : peer.requests())
            if (request.path() == path)
                found.push_back(request);
        return found;
    }

    // The answers are to be set before the client's first request; the handler reads them anew for
    // each one.
    std::atomic<int> checkStatus { 200 };
    std::string checkBody = "<p>running</p>";
    PostAnswer postAnswer;
    HttpPeer peer;

private:
    // Answers one request. The branches test path and method together, and whatever matches none
    // of them, such as "/site/" without mode=check, ends in the 404.
    void handle(const PeerRequest& request, PeerConnection& connection)
    {
        // Numbered from 1, so a test can tell from the value which answer a cookie came from.
        const std::string cookie = "Set-Cookie: visit=" + std::to_string(++m_visits) + "; path=/";
        const std::string path = request.path();
        if (path == "/site/" && request.target.find("mode=check") != std::string::npos) {
            connection.send(testpeer::answer(checkStatus, checkBody, { cookie }));
        } else if (path == "/site/logout.php") {
            // Logging out first means a login left from an earlier sequence cannot make a later
            // one pass.
            m_loggedIn = false;
            connection.send(testpeer::answer(200, "<p>logouted</p>", { cookie }));
        } else if (path == "/site/login.php" && request.method == "GET") {
            connection.send(testpeer::answer(200, kLoginForm, { cookie }));
        } else if (path == "/site/login.php" && request.method == "POST") {
            // The posted password is never looked at; the case alone decides whether the login
            // takes.
            m_loggedIn = postAnswer.logsIn;
            // A 3xx goes out with a Location and no body, any other status with the login form.
            // With status 200 and logsIn set, the body therefore looks like a refusal although the
            // login took, and only the shortening page can tell the client the truth.
            const bool redirect = postAnswer.status >= 300 && postAnswer.status < 400;
            std::vector<std::string> headers { cookie };
            if (redirect)
                headers.push_back("Location: shorten.php");
            connection.send(testpeer::answer(postAnswer.status, redirect ? "" : kLoginForm, headers));
        } else if (path == "/site/shorten.php") {
            // Needs the flag and the cookie. A client that dropped its cookies is sent back to the
            // login page even while the flag is still set.
            if (m_loggedIn && request.header("Cookie").find("visit=") != std::string::npos)
                connection.send(testpeer::answer(200, kShortenForm, { cookie }));
            else
                connection.send(testpeer::answer(302, "", { cookie, "Location: login.php" }));
        } else {
            // Even this answer sets a cookie, so a store found empty after a 404 was emptied by
            // the client.
            connection.send(testpeer::answer(404, "<h1>Not Found</h1>", { cookie }));
        }
    }

    std::atomic<int> m_visits { 0 };
    std::atomic<bool> m_loggedIn { false };
};

// The client's own settings with a one second read timeout, which keeps the test with the silent
// peer short.
net::HttpSettings quick()
{
    net::HttpSettings settings = ScriptClient::scriptSettings();
    settings.readTimeout = std::chrono::seconds(1);
    return settings;
}

} // namespace

// The answer to the password post decides step 3; only a 2xx or a 302 goes on to step 4.
struct PasswordPostCase
{
    const char* name;
    PostAnswer answer;
    // The result expected from script_login.
    bool loggedIn;
    // Whether shorten.php is requested at all. The test also derives the expected cookie state
    // from it.
    bool reachesStep4;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const PasswordPostCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScriptLoginPasswordPost : public ::testing::TestWithParam<PasswordPostCase>
{
};

// Example: Moved301 sets the login flag, yet the client must return false, never ask for
// shorten.php and end with no cookies. Ok200WrongPassword does reach shorten.php, is redirected to
// login.php there, and returns false with its cookies kept.
TEST_P(ScriptLoginPasswordPost, DecidesStep3)
{
    const PasswordPostCase& c = GetParam();
    FakeScripts scripts;
    scripts.postAnswer = c.answer;
    ScriptClient client(quick());

    EXPECT_EQ(client.script_login(scripts.base(), "1234"), c.loggedIn);

    // Exactly one post, and its answer is never followed, whatever its status.
    const auto logins = scripts.requestsTo("/site/login.php");
    EXPECT_EQ(
        std::count_if(logins.begin(), logins.end(), [](const auto& r) { return r.method == "POST"; }), 1);
    // Following a redirect of the post would show up here, because its Location names shorten.php.
    EXPECT_EQ(scripts.requestsTo("/site/shorten.php").empty(), !c.reachesStep4);
    // A refused post leaves a fresh conversation; a missing marker leaves it as it was.
    EXPECT_EQ(client.http().cookies().empty(), !c.reachesStep4);
    EXPECT_TRUE(client.http().followRedirects());
    EXPECT_EQ(client.http().referer(), "");
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptLoginPasswordPost,
    ::testing::Values(PasswordPostCase { "Found302", { 302, true }, true, true },
        PasswordPostCase { "Ok200LoggedIn", { 200, true }, true, true },
        PasswordPostCase { "Ok200WrongPassword", { 200, false }, false, true },
        PasswordPostCase { "Moved301", { 301, true }, false, false },
        PasswordPostCase { "SeeOther303", { 303, true }, false, false },
        PasswordPostCase { "TemporaryRedirect307", { 307, true }, false, false },
        PasswordPostCase { "ServerError500", { 500, true }, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptLogin, PostsTheTrimmedFormEncodedPasswordWithRefererAndType)
{
    FakeScripts scripts;
    ScriptClient client(quick());
    // Blanks and tabs around both arguments must go, while the blank inside the password must
    // stay.
    ASSERT_TRUE(client.script_login("  " + scripts.base() + "\t", QString::fromUtf8("  a&b+c%d e=パス\t")));

    const auto posts = scripts.requestsTo("/site/login.php");
    // Two requests share this path: the GET for the form at index 0 and the post at index 1.
    ASSERT_EQ(posts.size(), 2u);
    const PeerRequest& post = posts[1];
    EXPECT_EQ(post.method, "POST");
    // The inner blank becomes "+", so a real "+" has to travel as %2B. The two katakana are sent
    // as their six UTF-8 bytes, each percent-encoded.
    EXPECT_EQ(post.body, "password=a%26b%2Bc%25d+e%3D%E3%83%91%E3%82%B9");
    EXPECT_EQ(post.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(post.header("Referer"), scripts.base().toStdString() + "login.php");
    // The Referer was only for the post.
    const auto shorten = scripts.requestsTo("/site/shorten.php");
    ASSERT_EQ(shorten.size(), 1u);
    EXPECT_FALSE(shorten[0].hasHeader("Referer"));
    EXPECT_EQ(shorten[0].header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
}

TEST(ScriptLogin, StepsRunInOrderOnOneCookieStore)
{
    FakeScripts scripts;
    ScriptClient client(quick());
    ASSERT_TRUE(client.script_login(scripts.base(), "1234"));
    std::vector<std::string> order;
    for (const PeerRequest& request : scripts.peer.requests())
        order.push_back(request.method + " " + request.path());
    const std::vector<std::string> expected { "GET /site/logout.php", "GET /site/login.php",
        "POST /site/login.php", "GET /site/shorten.php" };
    // Compares the complete list, so an additional request would fail as well as a swapped one.
    // The loop below starts at 1 because the first request goes out with an empty store.
    EXPECT_EQ(order, expected);
    // The cookie of step 1 travels with every later step.
    for (size_t i = 1; i < scripts.peer.requests().size(); ++i)
        EXPECT_TRUE(scripts.peer.requests()[i].hasHeader("Cookie")) << order[i];
}

TEST(ScriptLogin, UrlWithoutClosingSlashGoesToANeighbouringPathAndFails)
{
    FakeScripts scripts;
    ScriptClient client(quick());
    QString base = scripts.base();
    // "/site" joined with "logout.php" gives "/sitelogout.php", which the fake answers with 404.
    base.chop(1);
    EXPECT_FALSE(client.script_login(base, "1234"));
    // One request only: the failed first step ends the sequence before the login page is fetched.
    ASSERT_EQ(scripts.peer.requests().size(), 1u);
    EXPECT_EQ(scripts.peer.requests()[0].path(), "/sitelogout.php");
    EXPECT_TRUE(client.http().cookies().empty());
}

// The base ends in "?mode=check&", so the appended script names land in the query and the path
// stays "/site/". Both logout.php and login.php then get the check page with status 200, and it is
// the missing form that stops the login, not a failed request.
TEST(ScriptLogin, MissingLoginFormFailsWithoutReset)
{
    FakeScripts scripts;
    ScriptClient client(quick());
    // An answer without the form: any page that is not the login page.
    EXPECT_FALSE(client.script_login(QString::fromStdString(scripts.peer.url("/site/?mode=check&")), "1234"));
    EXPECT_FALSE(client.http().cookies().empty());
}

// The operation check looks for the marker exactly; a failed request resets, a missing marker
// does not.
struct CheckCase
{
    const char* name;
    int status;
    const char* body;
    bool passes;
    // True where the request itself fails by its status, whatever the body holds.
    bool resets;
};

void PrintTo(const CheckCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScriptCheck : public ::testing::TestWithParam<CheckCase>
{
};

// The status comes before the body: MarkerOnAnErrorPage carries the right marker, but its 404
// makes the check fail and empties the cookie store.
TEST_P(ScriptCheck, LooksForTheMarker)
{
    const CheckCase& c = GetParam();
    FakeScripts scripts;
    scripts.checkStatus = c.status;
    scripts.checkBody = c.body;
    ScriptClient client(quick());
    EXPECT_EQ(client.check_proc(scripts.base()), c.passes);
    EXPECT_EQ(client.http().cookies().empty(), c.resets);
    const auto checks = scripts.requestsTo("/site/");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].target, "/site/?mode=check");
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptCheck,
    ::testing::Values(CheckCase { "RunningParagraph", 200, "<p>running</p>", true, false },
        CheckCase { "MarkerInsideOtherText", 200, "<html><b>running</b></html>", true, false },
        CheckCase { "WordWithoutBrackets", 200, "running", false, false },
        CheckCase { "OtherLetterCase", 200, "<p>Running</p>", false, false },
        CheckCase { "MarkerOnAnErrorPage", 404, "<p>running</p>", false, true },
        CheckCase { "ServerError", 500, "", false, true }),
    [](const auto& info) { return std::string(info.param.name); });

// The logout page is the first request and hands out visit=1. Seeing that value on the check
// proves that it neither reset the client first nor used another cookie store.
TEST(ScriptCheck, UsesTheCurrentConversationWithoutResetting)
{
    FakeScripts scripts;
    ScriptClient client(quick());
    ASSERT_TRUE(client.get(scripts.peer.url("/site/logout.php")).ok());
    ASSERT_TRUE(client.check_proc(scripts.base()));
    const auto checks = scripts.requestsTo("/site/");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].header("Cookie"), "visit=1");
}

TEST(ScriptCheck, HttpsScriptUrlFails)
{
    FakeScripts scripts;
    ScriptClient client(quick());
    const std::string http = scripts.base().toStdString();
    // Dropping the four letters "http" keeps "://" and the rest, so the URL differs in its scheme
    // alone.
    const QString https = QString::fromStdString("https" + http.substr(4));
    EXPECT_FALSE(client.check_proc(https));
    EXPECT_FALSE(client.script_login(https, "1234"));
    EXPECT_TRUE(scripts.peer.requests().empty());
}

// The silent peer sends no cookie, so a second peer fills the store first; otherwise an empty
// store at the end would prove nothing.
TEST(ScriptCheck, SilentServerFailsAfterTheTimeoutAndResets)
{
    HttpPeer silent([](const PeerRequest&, PeerConnection& connection) { connection.pause(20000); });
    HttpPeer cookies([](const PeerRequest&, PeerConnection& connection) {
        connection.send(testpeer::answer(200, "", { "Set-Cookie: a=b; path=/" }));
    });
    ScriptClient client(quick());
    ASSERT_TRUE(client.get(cookies.url("/")).ok());
    ASSERT_FALSE(client.http().cookies().empty());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.check_proc(QString::fromStdString(silent.url("/site/"))));
    // Ten seconds lies well above the one second timeout and below the peer's pause of twenty, so
    // waiting out the pause would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(client.http().cookies().empty());
}

TEST(ScriptClientReset, GivesAFreshConversation)
{
    FakeScripts scripts;
    ScriptClient client(quick());
    ASSERT_TRUE(client.script_login(scripts.base(), "1234"));
    // These three settings differ from a fresh client's, so each check after the reset can fail by
    // itself.
    client.http().setReferer("http://elsewhere/");
    client.http().setHeader("Pragma", "no-cache");
    client.http().setFollowRedirects(false);

    client.reset_client();

    EXPECT_TRUE(client.http().cookies().empty());
    EXPECT_EQ(client.http().referer(), "");
    EXPECT_TRUE(client.http().followRedirects());
    // The fake still counts as logged in, so the missing cookie alone causes the redirect. The
    // client follows it and ends on the login form with status 200, hence ok() but no shortening
    // form.
    const auto answer = client.get(scripts.peer.url("/site/shorten.php"));
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer.body.find("action=\"shorten.php\""), std::string::npos);
    // The last request is the one for login.php after the redirect, so the dropped headers are
    // checked there.
    const PeerRequest last = scripts.peer.requests().back();
    EXPECT_FALSE(last.hasHeader("Pragma"));
    EXPECT_FALSE(last.hasHeader("Referer"));
}
