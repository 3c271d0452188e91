// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The server scripts on a real Apache with mod_php and mod_rewrite: every request and
// answer, the failures, the data formats and the protections.

#include "server/templates/server_templates.h"
#include "tests/server/scripts_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <regex>
#include <set>

namespace fs = std::filesystem;
using namespace script_test;

namespace {

// ---------------------------------------------------------------- operation check and pages

TEST_F(Scripts, OperationCheckAnswersRunningAloneEvenWithAShortString)
{
    // The short string "abc" has to exist first, because two of the queries below name it together
    // with the check; without an entry they could not show that the check wins over the redirect.
    auto client = loggedIn();
    ASSERT_FALSE(shortUrlOf(shorten(*client, "http://example.com/", "abc")).empty());
    HttpClient visitor;
    // The parameter order is swapped between the last two queries, and two of them leave out
    // index.php, so neither the place of mode in the query nor the way the folder is addressed may
    // change the answer.
    for (const std::string query :
        { "?mode=check", "index.php?mode=check", "index.php?mode=check&surl=abc", "?surl=abc&mode=check" }) {
        const Response r = visitor.get(U() + query);
        EXPECT_EQ(r.status, 200) << query;
        // The body is compared whole, not searched, since the check must answer with this text
        // alone and with no page around it.
        EXPECT_EQ(r.body, "<p>running</p>") << query;
    }
    // The shortening above left this log empty, so a line in it could only come from one of the
    // four checks.
    EXPECT_EQ(site().read("log/abc/log.php"), "") << "a check is no visit";
}

// Goes through the same addresses twice, first without a login and then with one, because
// index.php answers by the state of the session: a page with a login link for a visitor, a
// redirect to the shortening page for the owner.
TEST_F(Scripts, EntryPageForVisitorsAndRedirectWhenLoggedIn)
{
    HttpClient visitor;
    for (const std::string path : { "", "index.php" }) {
        const Response r = visitor.get(U() + path);
        EXPECT_EQ(r.status, 200) << path;
        EXPECT_NE(r.body.find("<p>Lintravo</p>"), std::string::npos) << r.body;
        EXPECT_NE(r.body.find("<a href=\"login.php\">login</a>"), std::string::npos) << r.body;
        EXPECT_NE(r.body.find("XHTML 1.0 Transitional"), std::string::npos);
        EXPECT_NE(r.body.find("lang=\"ja\""), std::string::npos);
        EXPECT_NE(r.body.find("<title></title>"), std::string::npos);
        // Reading the cookie back from the client shows whether any answer so far set one; the
        // same client is used for both paths, so a session started by the first would still be
        // seen at the second.
        EXPECT_TRUE(visitor.cookie("PHPSESSID").empty()) << "a visitor gets no session";
    }
    auto client = loggedIn();
    // login.php joins the list here because a logged-in client is sent on from the form as well,
    // instead of being asked for the password again.
    for (const std::string path : { "", "index.php", "login.php" }) {
        const Response r = client->get(U() + path);
        EXPECT_EQ(r.status, 302) << path;
        EXPECT_EQ(r.header("Location").value_or(""), "shorten.php") << path;
    }
}

TEST_F(Scripts, LoginPageHoldsTheFormTheClientLooksFor)
{
    HttpClient visitor;
    const Response r = visitor.get(U() + "login.php");
    EXPECT_EQ(r.status, 200);
    // The parts are searched one by one, so the page around them may change, but the attributes
    // inside one part must keep their order and spacing: type, name and size of the password field
    // are a single piece of text.
    for (const char* part : { "<p>login</p>", "password:", "method=\"post\"", "action=\"login.php\"",
             "type=\"password\" name=\"password\" size=\"15\"", "type=\"submit\" value=\"login\"" })
        EXPECT_NE(r.body.find(part), std::string::npos) << part << "\n" << r.body;
    // Red is the colour of the mismatch message that PasswordPostAnswers looks for, so its absence
    // means that merely opening the form is not taken as a failed attempt.
    EXPECT_EQ(r.body.find("color: #ff0000;"), std::string::npos) << "no message on the plain form";
}

// ---------------------------------------------------------------- login

TEST_F(Scripts, PasswordPostAnswers)
{
    // The mismatch flag is kept apart from the status because a refused login also answers 200: an
    // empty or absent password shows the form again without a message, a wrong one shows it with
    // the message.
    struct Case
    {
        const char* situation;
        std::vector<std::pair<std::string, std::string>> fields;
        long status;
        bool mismatch;
    };
    // The case with the trailing blank shows that the posted password is compared as it came; if
    // the script trimmed it, this post would log in with 302 instead of reporting a mismatch.
    const std::vector<Case> cases = {
        { "empty password", { { "password", "" } }, 200, false },
        { "no password field", { { "other", "x" } }, 200, false },
        { "wrong password", { { "password", "wrong" } }, 200, true },
        { "password with a trailing blank", { { "password", kPassword + " " } }, 200, true },
        { "right password", { { "password", kPassword } }, 302, false },
    };
    for (const Case& c : cases) {
        // A new client for each case keeps the cookies apart; a session left from one case would
        // make the next post redirect whatever it contained.
        HttpClient client;
        const Response r = client.post(U() + "login.php", c.fields);
        EXPECT_EQ(r.status, c.status) << c.situation;
        const bool saysMismatch
            = r.body.find("<span style=\"color: #ff0000;\">password mismatch</span>") != std::string::npos;
        EXPECT_EQ(saysMismatch, c.mismatch) << c.situation << "\n" << r.body;
        // The status alone does not prove the state of the session, so a second request asks the
        // protected page: 200 after the right password, and 302 after each of the others.
        if (c.status == 302) {
            EXPECT_EQ(r.header("Location").value_or(""), "shorten.php");
            EXPECT_EQ(client.get(U() + "shorten.php").status, 200);
        } else {
            EXPECT_NE(r.body.find("action=\"login.php\""), std::string::npos) << c.situation;
            EXPECT_EQ(client.get(U() + "shorten.php").status, 302) << c.situation;
        }
    }
}

// In a live session the posted password is not looked at: the wrong one brings neither a message
// nor a logout, only the redirect that the right one would give.
TEST_F(Scripts, LoggedInPasswordPostRedirectsWhateverWasPosted)
{
    auto client = loggedIn();
    const Response r = client->post(U() + "login.php", { { "password", "wrong" } });
    EXPECT_EQ(r.status, 302);
    EXPECT_EQ(r.header("Location").value_or(""), "shorten.php");
    EXPECT_EQ(client->get(U() + "shorten.php").status, 200) << "still logged in";
}

TEST_F(Scripts, SessionIdIsRenewedAtLoginAndTheCookieIsHttpOnlyLax)
{
    // An id the server never gave out is not taken over.
    HttpClient client;
    // The client presents an id of its own choosing before it logs in. If the login kept that id,
    // whoever had chosen it would share the session from then on.
    client.setCookie("PHPSESSID", "planted0by0someone0else0123");
    const Response r = client.post(U() + "login.php", { { "password", kPassword } });
    ASSERT_EQ(r.status, 302);
    // Kept for the second half of the test, where the same id is presented again after the next
    // login has replaced it.
    const std::string first = client.cookie("PHPSESSID");
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, "planted0by0someone0else0123");
    // The attributes are read from the raw header, as the client's cookie call gives back just the
    // value.
    const auto cookie = r.header("Set-Cookie").value_or("");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("SameSite=Lax"), std::string::npos) << cookie;

    // A live session that is no longer logged in (the password changed) moves to a new id
    // at the next login, and the old id is worth nothing.
    site().install("changed");
    // The client still sends the first id here. The new configuration has ended its login, so this
    // post is checked as a real login and must move the session to another id.
    ASSERT_EQ(client.post(U() + "login.php", { { "password", "changed" } }).status, 302);
    const std::string second = client.cookie("PHPSESSID");
    EXPECT_NE(second, first);
    EXPECT_EQ(client.get(U() + "shorten.php").status, 200);
    // A separate client carries the first id, because the original one has already taken over the
    // second. The redirect shows that the login did not remain reachable under the old id.
    HttpClient stale;
    stale.setCookie("PHPSESSID", first);
    EXPECT_EQ(stale.get(U() + "shorten.php").status, 302);
}

// A made-up session cookie starts no session: strict mode would give every such request a new
// session file. A real one still works.
TEST_F(Scripts, MadeUpSessionCookiesMakeNoSessionFiles)
{
    // The paths mix pages that need a login with pages open to visitors, since each script decides
    // for itself whether to start a session and one forgotten place would be enough to create
    // files.
    for (const std::string path : { "shorten.php", "sync.php?mode=dl", "logget.php?string=abc",
             "logdel.php?string=abc", "login.php", "index.php", "logout.php" }) {
        // One id has an ordinary shape, the other contains a dot and slashes; both the well-formed
        // unknown id and the malformed one have to be left alone.
        for (const std::string id : { "madeup0123456789abcdefghij", "bad.id/../x" }) {
            HttpClient visitor;
            visitor.setCookie("PHPSESSID", id);
            const Response r = visitor.get(U() + path);
            // Just the arrival of an answer is required, because the right status differs by path:
            // the login form gives 200 while the protected pages redirect.
            EXPECT_NE(r.status, 0) << path;
            // Strict mode replaces an unknown id by sending a new cookie. Finding the made-up
            // value still in the client means no such cookie came back.
            EXPECT_EQ(visitor.cookie("PHPSESSID"), id) << path << ": no new session was handed out";
            EXPECT_FALSE(fs::exists(fs::path(env().sessionDir) / ("sess_" + id))) << path;
        }
    }
    // The counterpart to the loop: a script that simply stopped starting sessions would pass
    // everything above but fail here.
    auto client = loggedIn();
    EXPECT_EQ(client->get(U() + "shorten.php").status, 200) << "the login's own session works";
}

// Reads the session file itself from the server's disk, since what a session stores cannot be seen
// in any answer.
TEST_F(Scripts, SessionHoldsNoPassword)
{
    auto client = loggedIn();
    const std::string sid = client->cookie("PHPSESSID");
    ASSERT_FALSE(sid.empty());
    // PHP's file handler names a session's file "sess_" followed by the id, so the cookie value
    // leads straight to it.
    const fs::path file = fs::path(env().sessionDir) / ("sess_" + sid);
    ASSERT_TRUE(fs::exists(file)) << file;
    std::ifstream in(file, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file would pass the searches below without proving anything, so the content must be
    // there first.
    EXPECT_FALSE(content.empty());
    EXPECT_EQ(content.find(kPassword), std::string::npos) << content;
    EXPECT_EQ(content.find("s3cret"), std::string::npos) << content;
}

// Installing again replaces the configuration while the session file stays, so a login has to
// depend on the current password and not merely on a flag in the session.
TEST_F(Scripts, ChangedPasswordEndsEveryLogin)
{
    auto client = loggedIn();
    // Shows that the login worked before the change; otherwise the redirect further down could
    // have another cause.
    ASSERT_EQ(client->get(U() + "shorten.php").status, 200);
    site().install("another password");
    const Response r = client->get(U() + "shorten.php");
    EXPECT_EQ(r.status, 302);
    EXPECT_EQ(r.header("Location").value_or(""), "login.php");
    // A client without cookies makes both attempts, so the outcome rests on the posted password
    // and not on what is left of the earlier session. The failed attempt comes first and must not
    // hinder the right one after it.
    HttpClient fresh;
    EXPECT_FALSE(login(fresh, U(), kPassword));
    EXPECT_TRUE(login(fresh, U(), "another password"));
}

TEST_F(Scripts, TemplatePlaceholderIsNoPassword)
{
    // config.php copied as it is built in, without the installer's password.
    site().write("config.php", server_templates::templateText("config.php").toStdString());
    // The file written above takes the place of the one the fixture installed, so the password
    // that works in the other tests must fail here too.
    HttpClient client;
    EXPECT_FALSE(login(client, U(), "0000"));
    EXPECT_FALSE(login(client, U(), kPassword));
}

TEST_F(Scripts, LogoutEndsTheLogin)
{
    auto client = loggedIn();
    const Response r = client->get(U() + "logout.php");
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.body.find("<p>logouted</p>"), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("<a href=\"login.php\">login</a>"), std::string::npos) << r.body;
    // The client keeps its cookies after the logout, so this redirect shows that the login ended
    // on the server and not just in the browser.
    EXPECT_EQ(client->get(U() + "shorten.php").status, 302);
    // The same client logs in again: what remains of the ended session must not stand in the way
    // of a new one.
    EXPECT_TRUE(login(*client, U(), kPassword)) << "and a new login works";
}

// Sends every kind of protected request without a login, including those that would change files,
// and then compares the folder with its state before. A script that redirects but carries on
// running would answer correctly and still leave traces.
TEST_F(Scripts, ProtectedScriptsRedirectToLoginAndDoNothing)
{
    site().write("datalist.php", "http://example.com/\tabc\t\t2020/01/01 00:00:00\t0\t\n");
    site().write("log/abc/log.php", "line\n");
    // Taken after the two files are written and before the first request, so that any difference
    // later comes from the requests.
    const std::vector<std::string> before = site().listing();
    HttpClient visitor;
    // Had they run, the second request would add a list entry and log/new1, the fourth would make
    // datalist_bak.php, the upload would replace the list and the last would empty the log. The
    // checks after the loop cover each of these.
    std::vector<Response> answers = {
        visitor.get(U() + "shorten.php"),
        visitor.post(U() + "shorten.php", { { "orgurl", "http://example.com/x" }, { "tinystring", "new1" } }),
        visitor.get(U() + "sync.php?mode=dl"),
        visitor.get(U() + "sync.php?mode=bk"),
        visitor.postMultipart(U() + "sync.php", { { "upload_file", "datalist.tmp", "replaced\n" } }),
        visitor.get(U() + "logget.php?string=abc"),
        visitor.get(U() + "logdel.php?string=abc"),
    };
    for (const Response& r : answers) {
        EXPECT_EQ(r.status, 302);
        EXPECT_EQ(r.header("Location").value_or(""), "login.php");
        // An empty body matters as much as the redirect: output sent along with the Location
        // header could still be read by a client that does not follow it.
        EXPECT_EQ(r.body, "");
    }
    // The listing holds names only, so it notices files that were added or removed; the two
    // comparisons after it are needed for changed contents.
    EXPECT_EQ(site().listing(), before);
    EXPECT_EQ(site().read("log/abc/log.php"), "line\n");
    EXPECT_EQ(dataList(), "http://example.com/\tabc\t\t2020/01/01 00:00:00\t0\t\n");
}

// Passwords with every kind of character: installed, posted form-encoded, accepted.
class AnyPassword : public Scripts, public testing::WithParamInterface<const char*>
{
};

// Takes each password through the whole way: written into the PHP configuration by the installer,
// sent as a form field, then compared by the script. A slip in the quoting at either end shows up
// as a failed login.
TEST_P(AnyPassword, InstalledPostedAndAccepted)
{
    const std::string password = GetParam();
    site().install(password);
    HttpClient client;
    EXPECT_TRUE(login(client, U(), password));
    HttpClient wrong;
    // The longer password must fail, or a configuration that accepts anything, or compares just
    // the beginning, would pass the first check.
    EXPECT_FALSE(login(wrong, U(), password + "x"));
}

// The values aim at different layers: quotes, backslashes and dollar signs would end or change a
// PHP string literal, "&amp;" would change under HTML escaping, and "+%20+" comes out wrong if the
// form encoding is left out or undone twice.
INSTANTIATE_TEST_SUITE_P(Scripts, AnyPassword,
    testing::Values("1234", "pa\"ss", "\\\\back\\slash", "$pstrPassword", "{$x}${y}", "it's", "a&b<c>d &amp;",
        "with spaces", "+%20+", "パスワード日本語"));

// A host that stores the files with CR LF still runs them: no closing tag leaves a CR in
// the output, and the rewrite rules read the same.
TEST_F(Scripts, ScriptsInstalledWithCrLfWork)
{
    // The second argument set to false makes the installer write CR LF, which the next line
    // confirms before anything else is tested.
    site().install(kPassword, false);
    ASSERT_NE(site().read("index.php").find("\r\n"), std::string::npos);
    HttpClient visitor;
    // Comparing the full body catches a single stray CR or line feed that a script, or the
    // configuration it includes, would print.
    EXPECT_EQ(visitor.get(U() + "?mode=check").body, "<p>running</p>");
    auto client = loggedIn();
    // Shortening and then visiting the plain address uses the PHP files and the rewrite rules of
    // .htaccess together; a rule spoiled by a CR would answer the visit with an error instead.
    const Response r = shorten(*client, "http://example.com/crlf", "crlf");
    EXPECT_EQ(shortUrlOf(r), U() + "crlf");
    const Response redirect = visitor.get(U() + "crlf");
    EXPECT_EQ(redirect.status, 302);
    EXPECT_EQ(redirect.header("Location").value_or(""), "http://example.com/crlf");
    // The refusal of the list comes from rules in the same folder, which have to survive the other
    // line ends just as the redirect does.
    EXPECT_EQ(visitor.get(U() + "datalist.php").status, 403);
    EXPECT_EQ(getWithToken(*client, "sync.php?mode=bk").body, ">OK<");
}

// ---------------------------------------------------------------- shortening

TEST_F(Scripts, ShorteningPageWithoutResult)
{
    auto client = loggedIn();
    // Posting an empty URL counts as no request at all, so it must give the same page as opening
    // it: no result and no red message.
    for (const Response& r : { client->get(U() + "shorten.php"), shorten(*client, "") }) {
        EXPECT_EQ(r.status, 200);
        for (const char* part : { "<p>shorten</p>", "action=\"shorten.php\"", "url:", "name=\"orgurl\"",
                 "tinystring:", "name=\"tinystring\"", "category:", "name=\"cate\"", "memo:", "name=\"memo\"",
                 "type=\"submit\" value=\"shorten\"", "<a href=\"logout.php\">logout</a>" })
            EXPECT_NE(r.body.find(part), std::string::npos) << part;
        // A result is shown as a paragraph that begins with the short URL, so this text is the
        // sign of one.
        EXPECT_EQ(r.body.find("<p>http"), std::string::npos);
        EXPECT_EQ(r.body.find("color: #ff0000;"), std::string::npos);
    }
    // Neither opening the page nor the empty post may create the list; it comes into being with
    // the first real entry.
    EXPECT_FALSE(site().exists("datalist.php"));
}

// Fixes the order of the six fields of a list line, which is URL, short string, memo, time, count,
// category. The category is passed before the memo in the call but stored last, so a mix-up of the
// two would show.
TEST_F(Scripts, FirstShorteningCreatesTheListAndAnEmptyLog)
{
    auto client = loggedIn();
    const Response r = shorten(*client, "http://example.com/a?b=c&d=e#f", "first1", "cat", "memo");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(shortUrlOf(r), U() + "first1");
    const std::string list = dataList();
    ASSERT_EQ(splitLines(list).size(), 1u) << list;
    // The closing line feed is part of the entry: without it the next entry would be appended to
    // the same line.
    ASSERT_EQ(list.back(), '\n');
    const auto fields = splitFields(splitLines(list)[0]);
    ASSERT_EQ(fields.size(), 6u) << list;
    // The URL keeps its bare ampersand, unlike memo and category, which are stored escaped; it is
    // sent as a Location later, where an "&amp;" would lead to another address.
    EXPECT_EQ(fields[0], "http://example.com/a?b=c&d=e#f");
    EXPECT_EQ(fields[1], "first1");
    EXPECT_EQ(fields[2], "memo");
    EXPECT_TRUE(std::regex_match(fields[3], kTimestamp)) << fields[3];
    EXPECT_EQ(fields[4], "0");
    EXPECT_EQ(fields[5], "cat");
    // Asked separately from the content, because an empty log and a log that does not exist mean
    // different things here: the file must be ready before the first visit.
    ASSERT_TRUE(site().exists("log/first1/log.php"));
    EXPECT_EQ(site().read("log/first1/log.php"), "");
}

// A string whose entry was removed by an upload can be chosen again; the visits its log
// already holds stay.
TEST_F(Scripts, ShorteningKeepsAnExistingLog)
{
    site().write("log/again/log.php", "2020/01/01 00:00:00\t/again\t\tUA\t127.0.0.1\n");
    auto client = loggedIn();
    // Whether a string is taken is decided by the list and not by the log folder, so "again" is
    // free although log/again is already there.
    EXPECT_EQ(shortUrlOf(shorten(*client, "http://example.com/again", "again")), U() + "again");
    EXPECT_EQ(site().read("log/again/log.php"), "2020/01/01 00:00:00\t/again\t\tUA\t127.0.0.1\n");
}

TEST_F(Scripts, TargetUrlCheck)
{
    struct Case
    {
        std::string posted;
        bool accepted;
        std::string stored;
    };
    // One line feed at the very end is dropped and the rest accepted, but one in the middle is
    // refused: stored, it would split the entry and begin a second list line with a URL nobody
    // checked. A leading blank and a scheme in capitals are refused rather than repaired.
    const std::vector<Case> cases = {
        { "http://example.com/", true, "http://example.com/" },
        { "https://a.example/p;q?r=s&t=u+v,w$%20#x", true, "https://a.example/p;q?r=s&t=u+v,w$%20#x" },
        { "ftp://files.example/x_y-z.~!*'()", true, "ftp://files.example/x_y-z.~!*'()" },
        { "http://example.com/trailing-newline\n", true, "http://example.com/trailing-newline" },
        { "javascript:alert(1)", false, {} },
        { "http://", false, {} },
        { "http://a b", false, {} },
        { "http://x/<script>", false, {} },
        { "http://x/\"q\"", false, {} },
        { " http://example.com/", false, {} },
        { "mailto:someone@example.com", false, {} },
        { "HTTP://EXAMPLE.COM/", false, {} },
        { "http://example.com/\nhttp://evil/", false, {} },
    };
    auto client = loggedIn();
    // Counts the accepted cases so far. Comparing it with the list after every case shows both
    // that an accepted URL adds exactly one line and that a refused one adds none.
    std::size_t lines = 0;
    for (const Case& c : cases) {
        const Response r = shorten(*client, c.posted);
        const bool bad = r.body.find("<span style=\"color: #ff0000;\">bad url</span>") != std::string::npos;
        EXPECT_EQ(bad, !c.accepted) << c.posted;
        EXPECT_EQ(shortUrlOf(r).empty(), !c.accepted) << c.posted;
        if (c.accepted) {
            ++lines;
            const auto all = splitLines(dataList());
            ASSERT_EQ(all.size(), lines);
            EXPECT_EQ(splitFields(all.back())[0], c.stored);
        }
        EXPECT_EQ(splitLines(dataList()).size(), lines) << "after " << c.posted;
    }
}

// The scripts read the list in pieces of 8,191 bytes: an entry must fit in one, or its short
// string would lead to the tail of its URL.
TEST_F(Scripts, AnEntryLongerThanALinePieceIsRefusedAsBadUrl)
{
    // A line is the URL, 27 bytes of tabs, date and count, and the short string "l".
    const std::string base = "http://example.com/";
    // The 27 bytes are five tabs, 19 for the date, one for the count "0", one for "l" and the line
    // feed. 8,191 - 27 = 8,164 bytes are left for the URL, of which the base takes 19 and the
    // filler 8,145.
    const std::string longest = base + std::string(8164 - base.size(), 'a');
    auto client = loggedIn();
    struct Case
    {
        const char* situation;
        std::string url;
        std::string memo;
        bool stored;
    };
    // The last case fits only if measured too early: 8,100 + 27 + 30 = 8,157 bytes as posted, but
    // each quote is stored as the six bytes of "&quot;", so the line would be 8,100 + 27 + 180 =
    // 8,307. The length must therefore be checked after escaping.
    for (const Case& c : std::vector<Case> {
             { "a line of exactly 8,191 bytes", longest, "", true },
             { "one byte more", longest + "a", "", false },
             { "a URL that alone is too long", base + std::string(9000, 'b'), "", false },
             { "a long URL with a memo that no longer fits", longest.substr(0, 8100), std::string(30, '"'),
                 false },
         }) {
        SCOPED_TRACE(c.situation);
        // Read anew for each case, since the accepted one changes the list and then clears it.
        const std::string before = dataList();
        const Response r = shorten(*client, c.url, "l", {}, c.memo);
        if (c.stored) {
            EXPECT_EQ(shortUrlOf(r), U() + "l");
            // The visit shows that the scripts can read back what they stored: the whole URL has
            // to return, not a part cut at the edge of a piece.
            HttpClient visitor;
            EXPECT_EQ(visitor.get(U() + "l").header("Location").value_or(""), c.url);
            EXPECT_EQ(dataList().size(), 8191u);
            // Empties the list so that "l" is free again. Left in place, the entry would make the
            // following cases fail for being taken and no longer for their length.
            site().write("datalist.php", "");
        } else {
            EXPECT_NE(r.body.find("<span style=\"color: #ff0000;\">bad url</span>"), std::string::npos);
            EXPECT_TRUE(shortUrlOf(r).empty());
            EXPECT_EQ(dataList(), before);
        }
    }
}

TEST_F(Scripts, ChosenShortStrings)
{
    // "taken" goes in first to give the list a used string, and the two files written next stand
    // for things of the user's own, so that each reason for a refusal has a real example.
    auto client = loggedIn();
    ASSERT_FALSE(shortUrlOf(shorten(*client, "http://example.com/1", "taken")).empty());
    site().write("sub/page.html", "a folder of the user's");
    site().write("readme.txt", "a file of the user's");
    // All refusals are compared with this one state, so a single wrongly stored string fails the
    // rest of the loop as well.
    const std::string listBefore = dataList();
    struct Case
    {
        std::string chosen;
        const char* message;
    };
    // A string that names something of the folder would be served instead of redirected:
    // the scripts, what they make later (the logs, the pictures' folder "images", the list)
    // and whatever else the folder holds.
    for (const Case& c :
        std::vector<Case> { { "Taken", "bad string" }, { "ABC", "bad string" }, { "ab-c", "bad string" },
            { "ab c", "bad string" }, { "abc\n", "bad string" }, { "../x", "bad string" },
            { "ｂｃ", "bad string" }, { "taken", "used string" }, { "log", "used string" },
            { "images", "used string" }, { "index", "used string" }, { "datalist", "used string" },
            { "config", "used string" }, { "shorten", "used string" }, { "login", "used string" },
            { "sync", "used string" }, { "sub", "used string" }, { "readme", "used string" } }) {
        // Form is judged before use: "Taken" and "ABC" are bad because of their capitals and are
        // not folded to small letters. Files count by their name without the ending, which is why
        // "readme" is used up by readme.txt and "index" by index.php.
        const Response r = shorten(*client, "http://example.com/2", c.chosen);
        EXPECT_NE(r.body.find(std::string("<span style=\"color: #ff0000;\">") + c.message + "</span>"),
            std::string::npos)
            << c.chosen << "\n"
            << r.body;
        EXPECT_TRUE(shortUrlOf(r).empty()) << c.chosen;
        EXPECT_EQ(dataList(), listBefore) << c.chosen;
    }
    EXPECT_FALSE(site().exists("log/ab-c")) << "a refused string makes no folder";
    // The string "../x" taken from the log folder would land here, in the script folder itself.
    EXPECT_FALSE(site().exists("x"));

    // Strings that look like falsy values or messages are stored as they are.
    for (const std::string chosen : { "0", "00", "badstring", "usedstring" }) {
        // PHP treats the string "0" as false, so a loose test for an empty choice would draw a
        // random string instead. The other words resemble the refusal messages and must not be
        // mistaken for one.
        const Response r = shorten(*client, "http://example.com/" + chosen, chosen);
        EXPECT_EQ(shortUrlOf(r), U() + chosen) << r.body;
        EXPECT_EQ(splitFields(splitLines(dataList()).back())[1], chosen);
    }
}

TEST_F(Scripts, RandomShortStringsAreSixToEightOfTheAlphabetAndNeverRepeat)
{
    // A list whose strings sit in the random range makes a collision a real possibility.
    std::string seeded;
    // Gives the strings seed100 to seed299: seven characters each, all from the alphabet of the
    // draws and inside their range of lengths.
    for (int i = 0; i < 200; ++i)
        seeded
            += "http://example.com/seed\tseed" + std::to_string(100 + i) + "\t\t2020/01/01 00:00:00\t0\t\n";
    site().write("datalist.php", seeded);
    auto client = loggedIn();
    std::set<std::string> seen;
    std::set<std::size_t> lengths;
    const std::regex alphabet("[a-z0-9]{6,8}");
    for (int i = 0; i < 40; ++i) {
        const Response r = shorten(*client, "http://example.com/r" + std::to_string(i));
        const std::string url = shortUrlOf(r);
        // A search limited to position 0 tests for the beginning. It must hold before the next
        // line cuts off that many characters, or the rest would not be the short string.
        ASSERT_EQ(url.rfind(U(), 0), 0u) << r.body;
        const std::string s = url.substr(U().size());
        EXPECT_TRUE(std::regex_match(s, alphabet)) << s;
        // The insertion reports false when the string is already in the set, so storing and
        // comparing happen in one step.
        EXPECT_TRUE(seen.insert(s).second) << "drawn twice: " << s;
        lengths.insert(s.size());
        EXPECT_TRUE(site().exists("log/" + s + "/log.php"));
    }
    std::set<std::string> all;
    for (const auto& line : splitLines(dataList()))
        EXPECT_TRUE(all.insert(splitFields(line)[1]).second) << "duplicate in the list: " << line;
    // 200 seeded entries and 40 drawn ones, each with a string of its own. A smaller number would
    // mean a lost entry or a repeated string.
    EXPECT_EQ(all.size(), 240u);
    // With three equally likely lengths, 40 draws of one length have a chance of 3 × (1/3)^40, far
    // too small to disturb the test by accident.
    EXPECT_GE(lengths.size(), 2u) << "40 draws of a uniform length hit more than one length";
}

// A generator seeded from the clock's microseconds makes only a million different strings,
// which anyone can list. Real draws are none of them.
TEST_F(Scripts, RandomShortStringsCannotBeListedInAdvance)
{
    auto client = loggedIn();
    // Collects the draws as one text with commas, the form in which the PHP code below takes them
    // apart. The alphabet has neither commas nor quotes, so nothing needs escaping.
    std::string drawn;
    for (int i = 0; i < 5; ++i) {
        const std::string url = shortUrlOf(shorten(*client, "http://example.com/r" + std::to_string(i)));
        ASSERT_EQ(url.rfind(U(), 0), 0u);
        drawn += (drawn.empty() ? "" : ",") + url.substr(U().size());
    }
    // Every string of every seed, made by the web server's own PHP.
    const std::string listed = runPhp("$c = 'abcdefghijklmnopqrstuvwxyz0123456789';\n"
                                      "$drawn = array_flip(explode(',', '"
        + drawn
        + "'));\n"
          "$hits = 0;\n"
          "for ($s = 0; $s < 1000000; $s++) {\n"
          "    mt_srand($s);\n    $n = mt_rand(6, 8);\n    $t = '';\n"
          "    for ($i = 0; $i < $n; $i++) {\n        $t .= $c[mt_rand(0, 35)];\n    }\n"
          "    $hits += isset($drawn[$t]) ? 1 : 0;\n}\n"
          "echo $hits;\n");
    // An accidental hit is very unlikely: 36 characters in six places alone make 2,176,782,336
    // strings, against the one million that the loop can list. Seeds from 0 to 999,999 are all
    // tried, first for the length and then for each character.
    EXPECT_EQ(listed, "0") << drawn;
}

// A draw that is taken is drawn again, each candidate asked afresh.
TEST_F(Scripts, RandomShortStringDrawnAgainWhileTaken)
{
    // The callback stands in for the question whether a string is taken. It says yes while fewer
    // than four candidates have been asked, so the first three are rejected and the fourth, where
    // 4 < 4 is false, is accepted.
    const std::string answer = runPhp("require __DIR__ . '/config.php';\n"
                                      "$asked = array();\n"
                                      "$s = lt_unused_short_string(function ($c) use (&$asked) {\n"
                                      "    $asked[] = $c;\n    return count($asked) < 4;\n});\n"
                                      "echo count($asked), ' ', $s === end($asked) ? 'last' : 'other', ' ',\n"
                                      "    count(array_unique($asked));\n");
    // Four questions, the result equal to the last candidate asked, and four different candidates:
    // a loop that asked about the same string again would give a smaller last number.
    EXPECT_EQ(answer, "4 last 4");
}

// Escaping and the replacement of separators are tested together, since both decide whether a line
// can still be split into its six fields.
TEST_F(Scripts, MemoAndCategoryAreEscapedAndStayOneField)
{
    struct Case
    {
        std::string posted;
        std::string stored;
    };
    // Tab, line feed and carriage return each become one blank, so "\r\n" leaves two at the end.
    // They are not trimmed away, and the blanks of the expected value show it.
    const std::vector<Case> cases = {
        { "<a href=\"x\">&'", "&lt;a href=&quot;x&quot;&gt;&amp;&#039;" },
        { "<?php echo 1; ?>", "&lt;?php echo 1; ?&gt;" },
        { "日本語のメモ", "日本語のメモ" },
        { "tab\there", "tab here" },
        { "two\nlines\r\n", "two lines  " },
        { "", "" },
    };
    auto client = loggedIn();
    for (const Case& c : cases) {
        // No string is chosen, so each case gets a random one and cannot be refused as used. The
        // same text is sent as category and memo, as both must be treated alike.
        ASSERT_FALSE(shortUrlOf(shorten(*client, "http://example.com/", {}, c.posted, c.posted)).empty());
        const auto lines = splitLines(dataList());
        const auto fields = splitFields(lines.back());
        ASSERT_EQ(fields.size(), 6u) << lines.back();
        EXPECT_EQ(fields[2], c.stored) << "memo " << c.posted;
        EXPECT_EQ(fields[5], c.stored) << "category " << c.posted;
    }
    // A line feed that got through would add a line here even if the last line still had six
    // fields.
    EXPECT_EQ(splitLines(dataList()).size(), cases.size());
}

TEST_F(Scripts, ShortUrlWithoutRewriteUsesIndexPhp)
{
    std::string config = site().read("config.php");
    const auto at = config.find("$pbRewrite = true;");
    ASSERT_NE(at, std::string::npos);
    // 18 is the length of the text being replaced, "$pbRewrite = true;"; the check before it makes
    // sure that the text was found, as replacing at npos would throw.
    config.replace(at, 18, "$pbRewrite = false;");
    site().write("config.php", config);
    auto client = loggedIn();
    // Without rewriting, the plain address would not reach index.php, so the string has to be
    // passed as a parameter.
    EXPECT_EQ(shortUrlOf(shorten(*client, "http://example.com/", "norw")), U() + "index.php?surl=norw");
}

// ---------------------------------------------------------------- redirect

TEST_F(Scripts, RedirectsAppendOneLogLinePerVisit)
{
    // Each line of this list has its purpose: "abcd" stands before "abc" to catch a comparison of
    // beginnings, blanks surround some fields, one line ends in CR LF, and "abc" appears twice so
    // that the first entry must win.
    site().write("datalist.php",
        "http://example.com/other\tabcd\t\t2020/01/01 00:00:00\t0\t\n"
        " http://example.com/zero \t0\t\t2020/01/01 00:00:00\t0\t\n"
        "http://example.com/spaced\t spaced \t\t2020/01/01 00:00:00\t0\t\r\n"
        "http://example.com/abc\tabc\tm\t2020/01/01 00:00:00\t0\tc\n"
        "http://example.com/second\tabc\t\t2020/01/01 00:00:00\t0\t\n");
    struct Case
    {
        std::string path;
        std::string log;
        std::string target;
    };
    // Different ways of writing one address must find the same entry: a path or query after the
    // string is ignored, and blanks or a line feed around it are dropped. "0" is there because PHP
    // takes it for false.
    const std::vector<Case> cases = {
        { "abc", "abc", "http://example.com/abc" },
        { "index.php?surl=abc", "abc", "http://example.com/abc" },
        { "abc/below/the/string.html", "abc", "http://example.com/abc" },
        { "abc?x=1", "abc", "http://example.com/abc" },
        { "0", "0", "http://example.com/zero" },
        { "index.php?surl=%20spaced%20", "spaced", "http://example.com/spaced" },
        { "index.php?surl=abc%0A", "abc", "http://example.com/abc" },
        { "spaced", "spaced", "http://example.com/spaced" },
    };
    HttpClient visitor;
    visitor.setUserAgent("Agent <b>\"quoted\"</b> & 'single'");
    // Visits are counted by log and not by case, since several paths lead to one string: "abc"
    // ends with five lines, "spaced" with two and "0" with one.
    std::map<std::string, std::size_t> visits;
    for (const Case& c : cases) {
        const Response r = visitor.get(U() + c.path);
        EXPECT_EQ(r.status, 302) << c.path;
        EXPECT_EQ(r.header("Location").value_or(""), c.target) << c.path;
        EXPECT_EQ(r.body, "") << c.path;
        ++visits[c.log];
        const auto lines = splitLines(site().read("log/" + c.log + "/log.php"));
        ASSERT_EQ(lines.size(), visits[c.log]) << c.path;
        const auto fields = splitFields(lines.back());
        ASSERT_EQ(fields.size(), 5u) << lines.back();
        EXPECT_TRUE(std::regex_match(fields[0], kTimestamp)) << fields[0];
        // The address is logged as the visitor sent it, neither rewritten to index.php nor
        // decoded, so "%20spaced%20" keeps its percent signs.
        EXPECT_EQ(fields[1], "/" + site().name() + "/" + c.path);
        EXPECT_EQ(fields[2], "");
        EXPECT_EQ(fields[3], "Agent &lt;b&gt;&quot;quoted&quot;&lt;/b&gt; &amp; &#039;single&#039;");
        EXPECT_EQ(fields[4], "127.0.0.1");
    }
    // A log for "abcd" would mean that a visit to "abc" had matched the longer string before it in
    // the list.
    EXPECT_FALSE(site().exists("log/abcd"));
}

// The Referer comes from the visitor, so it is escaped like the memo: markup in it must not reach
// whoever displays the log.
TEST_F(Scripts, RefererIsLoggedEscaped)
{
    site().write("datalist.php", "http://example.com/\tref\t\t2020/01/01 00:00:00\t0\t\n");
    HttpClient visitor;
    visitor.setReferer("http://from.example/?a=<b>&c=\"d\"'");
    ASSERT_EQ(visitor.get(U() + "ref").status, 302);
    const auto fields = splitFields(splitLines(site().read("log/ref/log.php")).back());
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[2], "http://from.example/?a=&lt;b&gt;&amp;c=&quot;d&quot;&#039;");
}

// Bytes that are no UTF-8 must not empty a field: a visitor could hide where it came from.
TEST_F(Scripts, BytesThatAreNoUtf8AreLoggedAsReplacementCharacters)
{
    site().write("datalist.php", "http://example.com/\tbad\t\t2020/01/01 00:00:00\t0\t\n");
    // The three bytes of U+FFFD, the replacement character, in UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    HttpClient visitor;
    visitor.setReferer("http://from.example/\xC3");
    visitor.setUserAgent("bad \xFF byte <b>");
    // The query ends with the first two bytes of a three-byte character. They belong to one
    // unfinished character and so give one replacement, not two.
    ASSERT_EQ(visitor.get(U() + "bad?q=\xE6\x97").status, 302);
    const auto fields = splitFields(splitLines(site().read("log/bad/log.php")).back());
    ASSERT_EQ(fields.size(), 5u);
    EXPECT_EQ(fields[1], "/" + site().name() + "/bad?q=" + replacement);
    EXPECT_EQ(fields[2], "http://from.example/" + replacement);
    // The bytes around the bad one stay, and the markup after it is still escaped: the replacement
    // must not switch off the escaping.
    EXPECT_EQ(fields[3], "bad " + replacement + " byte &lt;b&gt;");

    auto client = loggedIn();
    // Memo and category take the same way as the log fields. 0xC3 announces a second byte, but "("
    // cannot be one, so just the 0xC3 is replaced and the bracket has to survive.
    ASSERT_FALSE(
        shortUrlOf(shorten(*client, "http://example.com/m", "memo", "cat\xFE", "memo \xC3(")).empty());
    const auto entry = splitFields(splitLines(dataList()).back());
    ASSERT_EQ(entry.size(), 6u);
    EXPECT_EQ(entry[2], "memo " + replacement + "(");
    EXPECT_EQ(entry[5], "cat" + replacement);
}

// Whoever knows a short URL must not fill the disk with long headers: each field keeps at most
// 1,024 bytes, counted after escaping (which can make a byte six), and is never cut inside a
// character or a character reference.
TEST_F(Scripts, LoggedFieldsAreCutAfterEscaping)
{
    site().write("datalist.php", "http://example.com/\tcut\t\t2020/01/01 00:00:00\t0\t\n");
    // 7,000 bytes are far above the limit of a field, yet below the 8,190 that Apache accepts by
    // default for a header or request line, so the request reaches the script.
    const std::string quotes(7000, '"');
    std::string accents;
    while (accents.size() < 7000)
        accents += "\xC3\xA9"; // é
    HttpClient visitor;
    visitor.setReferer("http://from.example/" + quotes);
    visitor.setUserAgent("x" + accents);
    const std::string query(7000, '&');
    ASSERT_EQ(visitor.get(U() + "cut?" + query).status, 302);
    const std::string log = site().read("log/cut/log.php");
    const auto fields = splitFields(splitLines(log).back());
    ASSERT_EQ(fields.size(), 5u);
    // Builds the expected field by adding whole pieces as long as they fit into 1,024 bytes, which
    // is the rule under test: a piece that would cross the limit is left out entirely.
    const auto repeated = [](const std::string& head, const std::string& piece) {
        std::string text = head;
        while (text.size() + piece.size() <= 1024)
            text += piece;
        return text;
    };
    EXPECT_EQ(fields[1], repeated("/" + site().name() + "/cut?", "&amp;"));
    // The beginning takes 20 bytes, and 167 references of six bytes add 1,002, which makes 1,022.
    // The two bytes left cannot hold another "&quot;", so the field ends there instead of with a
    // broken reference.
    EXPECT_EQ(fields[2], repeated("http://from.example/", "&quot;"));
    EXPECT_EQ(fields[3], "x" + accents.substr(0, 1022))
        << "1,023 bytes: the next character would not fit whole";
    // 19 bytes of date, four fields of at most 1,024 bytes with a tab before each, and the line
    // feed: 19 + 4,100 + 1 = 4,120 bytes as the upper bound for the single visit in this log.
    EXPECT_LE(log.size(), 19 + 4 * (1 + 1024) + 1) << "a visit writes little more than 4 KiB";
}

// A log of 64 MiB still counts every visit, with the time and the visitor's address alone.
TEST_F(Scripts, ALogAtItsSizeCapKeepsCountingWithShortLines)
{
    site().write("datalist.php", "http://example.com/\tbig\t\t2020/01/01 00:00:00\t0\t\n");
    site().write("log/big/log.php", "");
    const fs::path log = site().dir() / "log/big/log.php";
    HttpClient visitor;
    visitor.setReferer("http://from.example/");
    // The two sizes lie on either side of the limit, 67,108,863 and 67,108,864 bytes. The log is
    // measured before the line is written, so the first visit still gets a full line although it
    // carries the file past the limit.
    for (const std::uintmax_t size :
        { std::uintmax_t(64) * 1024 * 1024 - 1, std::uintmax_t(64) * 1024 * 1024 }) {
        // Growing a file this way fills it with zero bytes, so no real visits are needed. In the
        // second round the call shortens the file instead and removes the line of the first round
        // but for one byte.
        fs::resize_file(log, size);
        ASSERT_EQ(visitor.get(U() + "big").status, 302);
        std::ifstream in(log, std::ios::binary);
        // Skips everything that was there before the visit, so the next line read is the one the
        // visit appended.
        in.seekg(static_cast<std::streamoff>(size));
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        const auto fields = splitFields(line);
        ASSERT_EQ(fields.size(), 5u) << line;
        EXPECT_TRUE(std::regex_match(fields[0], kTimestamp));
        if (size < std::uintmax_t(64) * 1024 * 1024) {
            EXPECT_EQ(fields[2], "http://from.example/") << "below the cap the line is whole";
        } else {
            EXPECT_EQ(fields[1] + "|" + fields[2] + "|" + fields[3] + "|" + fields[4], "|||127.0.0.1");
        }
        // The stream must be at its end after one line; a second would count the visit twice.
        EXPECT_FALSE(std::getline(in, line)) << "one line per visit";
    }
}

TEST_F(Scripts, RedirectNotFound)
{
    HttpClient visitor;
    // No data list yet.
    for (const std::string path : { "abc", "index.php?surl=abc" }) {
        // Both ways to the redirect are tried without a list, which has to count as an unknown
        // string and not as an error of the script.
        const Response r = visitor.get(U() + path);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.body, "<h1>Not Found</h1>") << path;
    }
    // Three of these entries could arrive by an upload but not by shortening: a string that climbs
    // out of the folder, one in capitals, and a URL with a carriage return that could begin a
    // header of its own.
    site().write("datalist.php",
        "http://example.com/\tabc\t\t2020/01/01 00:00:00\t0\t\n"
        "http://example.com/dots\t../../escape\t\t2020/01/01 00:00:00\t0\t\n"
        "http://example.com/upper\tUPPER\t\t2020/01/01 00:00:00\t0\t\n"
        "http://example.com/\rX-Injected: 1\tcrlf\t\t2020/01/01 00:00:00\t0\t\n");
    // Taken with the list already in place, so it would show any log folder made by the requests
    // below.
    const std::vector<std::string> before = site().listing();
    // "ABC" must not find "abc", and "UPPER" and the path with dots are refused although the list
    // contains them. The brackets make PHP deliver an array instead of a text, which has to end as
    // an unknown string too.
    for (const std::string path :
        { "nothere", "index.php?surl=nothere", "index.php?surl=ABC", "index.php?surl=..%2F..%2Fescape",
            "index.php?surl[]=abc", "index.php?surl=UPPER", "index.php?surl=crlf" }) {
        const Response r = visitor.get(U() + path);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.body, "<h1>Not Found</h1>") << path;
        EXPECT_FALSE(r.header("X-Injected").has_value());
    }
    EXPECT_EQ(site().listing(), before) << "no log folder was made";
    // The listing covers the script folder only, so the places above it, where "../../escape"
    // could lead, are asked for separately.
    EXPECT_FALSE(fs::exists(fs::path(env().webRoot) / "escape"));
    EXPECT_FALSE(fs::exists(site().dir().parent_path().parent_path() / "escape"));
}

TEST_F(Scripts, FilesAndFoldersOfTheScriptFolderAreNotRewritten)
{
    // The entries are named like a script and a folder that exist. They could answer these
    // requests only if the rewriting were applied before looking for real files.
    site().write("datalist.php",
        "http://example.com/\tconfig\t\t2020/01/01 00:00:00\t0\t\n"
        "http://example.com/\tsub\t\t2020/01/01 00:00:00\t0\t\n");
    site().write("sub/page.html", "static page");
    HttpClient visitor;
    const Response config = visitor.get(U() + "config.php");
    EXPECT_EQ(config.status, 200);
    EXPECT_EQ(config.body, "") << "config.php runs and prints nothing";
    const Response page = visitor.get(U() + "sub/page.html");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "static page");
    // A counted visit would have made this folder, as nothing else in the test creates it.
    EXPECT_FALSE(site().exists("log")) << "neither was counted as a visit";
}

// Over NFS an exclusive lock needs a file opened for writing; a read-only configuration is
// still locked as it is.
TEST_F(Scripts, TheDataListLockIsOpenedForWritingWhereAllowed)
{
    // Asks PHP for the mode of the handle that the lock function returns, because the mode cannot
    // be told from the outside; "none" would mean that no lock was obtained.
    const std::string probe = "require __DIR__ . '/config.php';\n"
                              "$lock = lt_lock_data();\n"
                              "echo $lock === false ? 'none' : stream_get_meta_data($lock)['mode'];\n";
    EXPECT_EQ(runPhp(probe), "r+b");
    // Takes away every write permission, so opening for writing fails and the function has to fall
    // back to reading.
    fs::permissions(
        site().dir() / "config.php", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(runPhp(probe), "rb");
    // The installable text has CR LF while the fixture's copy has plain line feeds, hence the
    // replacement before comparing. A mode that truncates on opening would have left an empty file
    // here.
    EXPECT_EQ(site().read("config.php"),
        server_templates::installableFile("config.php", QString::fromStdString(kPassword))
            .replace("\r\n", "\n")
            .toStdString())
        << "nothing is written to it";
}

// ---------------------------------------------------------------- data files over HTTP

TEST_F(Scripts, DataFilesAreNotServed)
{
    // Target, string, memo and agent all contain "secret" or "private", so two searches of an
    // answer notice a leak from whichever field it came.
    const std::string secret
        = "http://example.com/secret-target\tsecretstring\tprivate memo\t2020/01/01 00:00:00\t0\t\n";
    site().write("datalist.php", secret);
    site().write("datalist_bak.php", secret);
    site().write("datalist.tmp", secret);
    site().write("log/secretstring/log.php", "2020/01/01 00:00:00\t/x\t\tprivate agent\t10.0.0.1\n");
    HttpClient visitor;
    // Besides the plain names there are detours to the same files: extra path after the name, a
    // dot segment and a query. The bare folder addresses are included because Apache could list
    // their contents.
    for (const std::string path : { "datalist.php", "datalist_bak.php", "datalist.tmp", "datalist.php/extra",
             "./datalist.php", "log/secretstring/log.php", "log/", "log/secretstring/", "log", ".htaccess",
             "datalist.php?x=1" }) {
        const Response r = visitor.get(U() + path);
        // The exact status is left open, as a refusal, a missing page or a redirect to the folder
        // with its slash would all be fitting; what counts is that no content comes.
        EXPECT_NE(r.status, 200) << path;
        EXPECT_EQ(r.body.find("secret"), std::string::npos) << path << "\n" << r.body;
        EXPECT_EQ(r.body.find("private"), std::string::npos) << path << "\n" << r.body;
    }
    // The scripts themselves still read them.
    const Response redirect = visitor.get(U() + "secretstring");
    // The protection applies to requests from outside and not to the scripts, which open the same
    // files from disk: the redirect finds its entry and the download returns the list unchanged.
    EXPECT_EQ(redirect.status, 302);
    auto client = loggedIn();
    EXPECT_EQ(client->get(U() + "sync.php?mode=dl").body, secret);
}

// ---------------------------------------------------------------- downloads

TEST_F(Scripts, DownloadHeadersInOrderWithTheMsieRule)
{
    // The last line is no valid entry and has no line feed, so a download that read the list line
    // by line and wrote it anew would differ from the file.
    const std::string list = "http://example.com/\tabc\tm\t2020/01/01 00:00:00\t7\tc\nno newline at the end";
    site().write("datalist.php", list);
    site().write("log/abc/log.php", "2020/01/01 00:00:00\t/abc\t\tUA\t127.0.0.1\n");
    struct Case
    {
        std::string path;
        std::string fileName;
        std::string body;
    };
    for (const Case& c : std::vector<Case> { { "sync.php?mode=dl", "datalist.php", list },
             { "logget.php?string=abc", "log.php", site().read("log/abc/log.php") } }) {
        for (const bool msie : { false, true }) {
            // The user agent is changed only after the login, and each round begins with a client
            // of its own, so the agent of one round does not carry over.
            auto client = loggedIn();
            if (msie)
                client->setUserAgent("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
            const Response r = client->get(U() + c.path);
            SCOPED_TRACE(c.path + (msie ? " MSIE" : " other"));
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.body, c.body);
            // The script sends Content-Type first; Apache with mod_php takes it out of the
            // script's headers and writes it after them, so its place is not compared.
            EXPECT_EQ(r.header("Content-Type").value_or(""), "\"text/plain\"");
            // Picks out the headers the script is responsible for, in the order of arrival.
            // Whatever Apache adds between them is passed over, so comparing the two lists checks
            // values and order at once.
            std::vector<std::pair<std::string, std::string>> ours;
            for (const auto& h : r.headers) {
                for (const char* name : { "Content-Disposition", "Content-Transfer-Encoding", "Expires",
                         "Cache-Control", "Pragma", "Content-Length" })
                    if (h.first == name)
                        ours.push_back(h);
            }
            std::vector<std::pair<std::string, std::string>> expected = {
                { "Content-Disposition", "attachment; filename=\"" + c.fileName + "\"" },
                { "Content-Transfer-Encoding", "binary" },
                { "Expires", "0" },
            };
            if (msie) {
                expected.emplace_back("Cache-Control", "must-revalidate, post-check=0, pre-check=0");
                expected.emplace_back("Pragma", "public");
            } else {
                expected.emplace_back("Pragma", "no-cache");
            }
            expected.emplace_back("Content-Length", std::to_string(c.body.size()));
            EXPECT_EQ(ours, expected);
        }
    }
}

TEST_F(Scripts, DownloadsOfMissingFilesAreNotFound)
{
    // Both logs really exist, so a request that slipped past the check of the string would find a
    // file and answer 200 instead of 404.
    site().write("log/abc/log.php", "x\n");
    site().write("log/evil/log.php", "x\n");
    auto client = loggedIn();
    const std::vector<std::string> before = site().listing();
    // The string must be exact here: "abc%0A" is refused, while the redirect drops such a line
    // feed. The list is missing too, so its download gives the same answer as an unknown log.
    for (const std::string path : { "sync.php?mode=dl", "logget.php?string=nothere",
             "logget.php?string=", "logget.php", "logget.php?string=abc/..", "logget.php?string=..",
             "logget.php?string=../log/abc", "logget.php?string=abc%2F", "logget.php?string=abc%0A",
             "logget.php?string=ABC", "logget.php?string[]=abc", "logget.php?string=%2e%2e%2flog%2fevil" }) {
        const Response r = client->get(U() + path);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.body, "<h1>Not Found</h1>") << path;
    }
    EXPECT_EQ(site().listing(), before);
}

// ---------------------------------------------------------------- backup

TEST_F(Scripts, Backup)
{
    auto client = loggedIn();
    // Without a list there is nothing to back up, which has an answer of its own, ">ND<", distinct
    // from the failure ">NG<" further down.
    EXPECT_EQ(getWithToken(*client, "sync.php?mode=bk").body, ">ND<");
    EXPECT_FALSE(site().exists("datalist_bak.php"));

    site().write("datalist.php", "first\n");
    EXPECT_EQ(getWithToken(*client, "sync.php?mode=bk").body, ">OK<");
    EXPECT_EQ(site().read("datalist_bak.php"), "first\n");
    // The second list is longer than the first and has two lines, so a backup that was left alone
    // or appended to would not match.
    site().write("datalist.php", "second\nlist\n");
    EXPECT_EQ(getWithToken(*client, "sync.php?mode=bk").body, ">OK<");
    EXPECT_EQ(site().read("datalist_bak.php"), "second\nlist\n") << "the old backup is replaced";
    EXPECT_EQ(site().read("datalist.php"), "second\nlist\n");

    // A backup that cannot be put in place fails and leaves no temporary file behind.
    fs::remove(site().dir() / "datalist_bak.php");
    // Makes a folder with a file in it under the name of the backup. A file cannot be put in the
    // place of a folder that is not empty, so the last step of the backup fails.
    site().write("datalist_bak.php/blocker", "x");
    const std::vector<std::string> before = site().listing();
    EXPECT_EQ(getWithToken(*client, "sync.php?mode=bk").body, ">NG<");
    // Equal listings mean that the copy made on the way was removed again after the failure.
    EXPECT_EQ(site().listing(), before);
}

// ---------------------------------------------------------------- upload

TEST_F(Scripts, UploadReplacesTheListExactly)
{
    site().write("datalist.php", "old\tlist\n");
    auto client = loggedIn();
    // Longer than the pieces of 8,191 bytes in which the scripts read the list, so an upload that
    // passed through such reads could break the line.
    const std::string longLine(20000, 'x');
    struct Case
    {
        const char* situation;
        std::string fileName;
        std::string content;
    };
    // The cases run one after another on the same site, so each also has to replace the content of
    // the one before it; the empty list comes last and must clear what was there.
    for (const Case& c : std::vector<Case> {
             { "as the client sends it", "data\\datalist.tmp",
                 "http://a/\tabc\tm\t2020/01/01 00:00:00\t3\tc\n" },
             { "under another file name", "something-else.txt",
                 "http://b/\tdef\t\t2020/01/01 00:00:00\t0\t\n" },
             { "a line longer than a read", "datalist.tmp",
                 "http://c/\tlong\t" + longLine + "\t2020\t0\t\nnext\n" },
             { "no line feed at the end", "datalist.tmp", "one\ntwo" },
             { "CR LF and UTF-8 kept", "datalist.tmp", "http://d/\tjp\t日本語\t2020\t0\t\r\n" },
             { "the empty list", "datalist.tmp", "" },
         }) {
        const Response r
            = client->postMultipart(U() + "sync.php", { { "upload_file", c.fileName, c.content } });
        EXPECT_EQ(r.status, 200) << c.situation;
        EXPECT_EQ(r.body, "<p>success</p>") << c.situation;
        EXPECT_EQ(dataList(), c.content) << c.situation;
        // Needed for the empty list above all: its content would look the same if the file had
        // been removed instead of emptied.
        EXPECT_TRUE(site().exists("datalist.php")) << c.situation;
        EXPECT_FALSE(site().exists("datalist.tmp")) << c.situation;
        std::vector<std::string> files = site().listing();
        // The complete listing shows as well that an upload makes no backup by itself:
        // datalist_bak.php is not among the names.
        EXPECT_EQ(files,
            (std::vector<std::string> { ".htaccess", "config.php", "datalist.php", "index.php", "logdel.php",
                "logget.php", "login.php", "login_throttle.php", "logout.php", "rules.php", "shorten.php", "sync.php" }))
            << c.situation << ": no other file is made (the login keeps its record of failures)";
    }
}

TEST_F(Scripts, UploadFailures)
{
    site().write("datalist.php", "kept\n");
    auto client = loggedIn();
    // No file part, or a file part under another field.
    for (const Response& r : { client->postRaw(U() + "sync.php", "", "application/x-www-form-urlencoded"),
             client->postMultipart(U() + "sync.php", { { "other_file", "datalist.tmp", "x\n" } }),
             client->get(U() + "sync.php") }) {
        // A request without the expected file part is answered with a page of its own, unlike the
        // failure below, which has the same status but an empty body.
        EXPECT_EQ(r.status, 403);
        EXPECT_EQ(r.body, "<h1>Forbidden</h1>");
    }
    EXPECT_EQ(dataList(), "kept\n");

    // An old "datalist.tmp" that cannot be removed.
    site().write("datalist.tmp/blocker", "x");
    // The folder written above holds a file, so it cannot be deleted like a leftover upload. The
    // script has to stop there, with the old list still untouched.
    const Response blocked
        = client->postMultipart(U() + "sync.php", { { "upload_file", "datalist.tmp", "new\n" } });
    EXPECT_EQ(blocked.status, 403);
    EXPECT_EQ(blocked.body, "");
    EXPECT_EQ(dataList(), "kept\n");
    // Clears the folder away with its content, so that a plain file of the same name can take its
    // place for the next case.
    fs::remove_all(site().dir() / "datalist.tmp");

    // A stale "datalist.tmp" from an interrupted upload is replaced.
    site().write("datalist.tmp", "stale\n");
    // The leftover differs from the new content, so the final comparison tells whether the list
    // was made from this upload or from the old remains.
    const Response ok
        = client->postMultipart(U() + "sync.php", { { "upload_file", "datalist.tmp", "fresh\n" } });
    EXPECT_EQ(ok.body, "<p>success</p>");
    EXPECT_EQ(dataList(), "fresh\n");
}

// ---------------------------------------------------------------- access reset

TEST_F(Scripts, AccessResetEmptiesTheLogAndKeepsIt)
{
    auto client = loggedIn();
    ASSERT_FALSE(shortUrlOf(shorten(*client, "http://example.com/", "reset1")).empty());
    HttpClient visitor;
    // Two visits give the log something to lose; the count of two lines is checked before the
    // reset, or an empty log afterwards would prove nothing.
    ASSERT_EQ(visitor.get(U() + "reset1").status, 302);
    ASSERT_EQ(visitor.get(U() + "reset1").status, 302);
    ASSERT_EQ(splitLines(site().read("log/reset1/log.php")).size(), 2u);

    EXPECT_EQ(getWithToken(*client, "logdel.php?string=reset1").body, ">OK<");
    // The file has to stay: were it deleted, the download two lines below would answer 404 as for
    // an unknown string.
    ASSERT_TRUE(site().exists("log/reset1/log.php"));
    EXPECT_EQ(site().read("log/reset1/log.php"), "");
    EXPECT_EQ(client->get(U() + "logget.php?string=reset1").body, "") << "downloads as an empty log";

    ASSERT_EQ(visitor.get(U() + "reset1").status, 302);
    // One line and not three: the visits from before the reset do not come back, and writing to
    // the emptied log still works.
    EXPECT_EQ(splitLines(site().read("log/reset1/log.php")).size(), 1u) << "counting starts again";

    site().write("log/other/log.php", "line\n");
    const std::vector<std::string> before = site().listing();
    // Several of these come close to a log that exists, by a slash, by capitals or by a line feed
    // at the end. Each must be answered as unknown, and the line of "other" has to survive them
    // all.
    for (const std::string query : { "nothere", "", "..", "../log/other", "other/", "OTHER", "other%0A" }) {
        EXPECT_EQ(getWithToken(*client, "logdel.php?string=" + query).body, ">ND<") << query;
    }
    EXPECT_EQ(site().listing(), before);
    EXPECT_EQ(site().read("log/other/log.php"), "line\n");
}

} // namespace
