// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The link check's rules: page titles in the charsets of Japanese sites, the verdict of a target
// by the networks' hosts and the user's patterns, the pattern table, and the history.

#include "datalist/link_rules/link_history.h"
#include "datalist/link_rules/link_messages.h"
#include "datalist/link_rules/page_title.h"
#include "platform/codepage.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <iconv.h>

using namespace linkcheck;

namespace {

// EUC-JP bytes of the text, by glibc's converter, as a site's server would send them.
std::string eucJp(const QString& text)
{
    std::string in = text.toStdString();
    // Twice the UTF-8 length plus 8 is always enough: ASCII stays at one byte, and EUC-JP needs at
    // most three bytes for a character that takes two or more in UTF-8. iconv can therefore not
    // stop for lack of room.
    std::string out(in.size() * 2 + 8, '\0');
    iconv_t converter = iconv_open("EUC-JP", "UTF-8");
    // iconv moves these pointers and lowers both counts as it goes, so neither string may be
    // resized before the conversion is over.
    char* from = in.data();
    char* to = out.data();
    std::size_t left = in.size();
    std::size_t room = out.size();
    const std::size_t converted = iconv(converter, &from, &left, &to, &room);
    iconv_close(converter);
    // iconv returns -1 for a character EUC-JP does not have. EXPECT only marks the test as failed,
    // so the part converted so far is still returned.
    EXPECT_NE(converted, static_cast<std::size_t>(-1));
    // What is left in room was never written. For 終了, 6 bytes in, the buffer has 20; 4 are
    // written, room ends at 16 and the string is cut to 4, without trailing NULs.
    out.resize(out.size() - room);
    return out;
}

} // namespace

// --- Titles ---

TEST(PageTitle, FromTheCharsetOfTheHeadersOrThePage)
{
    // Kanji, kana and the full-width bar exist in all the charsets used below, so one expected
    // text serves every case.
    const QString title = QStringLiteral("提携は終了しました｜ネットワーク");
    const std::string sjis = codepage::toCp932(title).bytes;
    const std::string utf8 = title.toStdString();
    const struct
    {
        const char* why;
        std::string head;
        std::string contentType;
    } cases[] = {
        { "UTF-8 by the header", "<html><head><title>" + utf8 + "</title>", "text/html; charset=UTF-8" },
        { "UTF-8 when nothing is named", "<TITLE>" + utf8 + "</TITLE>", "text/html" },
        { "EUC-JP by the header", "<title>" + eucJp(title) + "</title>", "text/html; charset=EUC-JP" },
        { "EUC-JP by a meta http-equiv",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-jp\"><title>" + eucJp(title)
                + "</title>",
            "text/html" },
        { "Shift-JIS by a meta charset",
            "<meta charset='Shift_JIS'>\n<title lang=\"ja\">" + sjis + "</title>", "" },
        { "the header wins over the page", "<meta charset=\"utf-8\"><title>" + sjis + "</title>",
            "text/html;charset=windows-31j" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(pageTitle(c.head, c.contentType), title) << c.why;
}

TEST(PageTitle, ReferencesResolvedBlanksJoinedMissingTitleEmpty)
{
    // 0x3042 is 12354, so the hexadecimal and the decimal reference both give あ. The resolved
    // &lt;x&gt; has to stay as text and not be taken for a tag, and an unknown reference is kept
    // as written.
    EXPECT_EQ(pageTitle("<title>\n  A &amp; B &#x3042;&#12354; &lt;x&gt; &bogus;\n</title>", ""),
        QStringLiteral("A & B ああ <x> &bogus;"));
    // QString compares a null and an empty string as equal, so these checks accept either.
    EXPECT_EQ(pageTitle("<html><body>no title</body>", ""), QString());
    EXPECT_EQ(pageTitle("", ""), QString());
    // Cut off by the size limit before "</title>": what arrived.
    EXPECT_EQ(pageTitle("<title>途中まで", "text/html; charset=utf-8"), QStringLiteral("途中まで"));
}

// --- Verdicts ---

TEST(Verdict, NetworkLinkThatEndsOnTheNetworkIsSuspect)
{
    // Only the two a8 keys get a text here. The px.moba8.net case below relies on the other
    // networks still being recognised when their keys yield nothing.
    const std::vector<AffiliateNetwork> networks = affiliateNetworks([](const char* key) {
        return std::string(key) == "a8_links"  ? QStringLiteral("px.a8.test, go.a8.test")
            : std::string(key) == "a8_domains" ? QStringLiteral("a8.test")
                                               : QString();
    });
    const std::vector<PagePattern> patterns = parsePatterns(defaultPatternText()).patterns;
    // A fetched page with status 200. Without a title given, only the network rule or an address
    // pattern can make it suspect.
    const auto page = [](const char* finalUrl, const char* title = "") {
        return CheckedPage { true, 200, QString::fromUtf8(finalUrl), QString::fromUtf8(title) };
    };
    const struct
    {
        const char* why;
        const char* target;
        CheckedPage page;
        Verdict verdict;
    } cases[] = {
        { "reached the advertiser", "http://px.a8.test/svt/ejp?a8mat=1", page("https://shop.example/item"),
            Verdict::Good },
        { "ended on the network's top", "http://px.a8.test/svt/ejp?a8mat=1", page("https://www.a8.test/"),
            Verdict::Suspect },
        { "second link host of the table", "http://GO.a8.test/x", page("http://a8.test/end"),
            Verdict::Suspect },
        { "a look-alike domain is not the network", "http://px.a8.test/x",
            page("http://www.a8.test.evil.example/"), Verdict::Good },
        { "not a network link", "http://blog.example/a8.test", page("http://www.a8.test/"), Verdict::Good },
        { "default table still there", "https://px.moba8.net/x", page("https://www.moba8.net/"),
            Verdict::Suspect },
        { "title pattern", "http://shop.example/item",
            page("http://shop.example/item", "この商品の販売は終了しました"), Verdict::Suspect },
        { "address pattern", "http://shop.example/item", page("http://shop.example/404.html"),
            Verdict::Suspect },
        { "unfetched", "http://shop.example/item", CheckedPage { false, 404, {}, {} }, Verdict::Broken },
    };
    for (const auto& c : cases)
        EXPECT_EQ(judge(QString::fromUtf8(c.target), c.page, networks, patterns).verdict, c.verdict) << c.why;
    // The reason names the network by its display name, not by the hosts set for it above.
    EXPECT_EQ(
        judge(QStringLiteral("http://px.a8.test/x"), page("http://www.a8.test/"), networks, patterns).reason,
        QStringLiteral("A8.netのページで終わり、広告主のサイトに届いていません"));
}

TEST(PagePatterns, RulesCommentsAndBadLines)
{
    // The text starts with a byte order mark and mixes CRLF with LF. A mark left in place would
    // keep the first line from being seen as a comment.
    const PatternTable table = parsePatterns(
        QStringLiteral("\xFEFF# comment\r\ntitle: 終了\r\n\r\nURL: /end \nlink: x\ntitle:\n"));
    EXPECT_EQ(table.patterns,
        (std::vector<PagePattern> { { PagePattern::Where::Title, QStringLiteral("終了") },
            { PagePattern::Where::Address, QStringLiteral("/end") } }));
    // Blank lines and comments count, so the numbers fit what the user sees in an editor: comment
    // 1, title 2, blank 3, URL 4, then the two bad lines. A rule without text is rejected, as an
    // empty text is contained in every title.
    EXPECT_EQ(
        table.badLines, (QStringList { QStringLiteral("5行目: link: x"), QStringLiteral("6行目: title:") }));
    // The shipped defaults are all rules or comments.
    EXPECT_TRUE(parsePatterns(defaultPatternText()).badLines.isEmpty());
    EXPECT_FALSE(parsePatterns(defaultPatternText()).patterns.empty());
    // Found although the case differs, /END against /end. The title "x" does not contain 終了, so
    // the address rule is the one that matches.
    EXPECT_EQ(matchingPattern(table.patterns, QStringLiteral("x"), QStringLiteral("http://h/END?x"))->text,
        QStringLiteral("/end"));
    EXPECT_FALSE(matchingPattern(table.patterns, QStringLiteral("x"), QStringLiteral("http://h/")));
}

TEST(Verdict, HostOfAnAddress)
{
    // The host comes back in lower case, without user, password, port or IPv6 brackets. A "?"
    // straight after the host ends it too, so the second address inside the query is not picked
    // up.
    const std::pair<const char*, const char*> cases[] = {
        { "http://PX.A8.net/svt?x=1", "px.a8.net" },
        { "https://user:pw@shop.example:8443/a#b", "shop.example" },
        { "http://h.example?q=http://other/", "h.example" },
        { "http://[::1]:80/", "::1" },
        { "not an address", "" },
    };
    for (const auto& [address, host] : cases)
        EXPECT_EQ(hostOf(QString::fromUtf8(address)), QString::fromUtf8(host)) << address;
}

// --- History ---

TEST(History, RoundTripsPerServerAndAnUnreadableFileIsEmpty)
{
    QTemporaryDir cache;
    // The test never makes the linkcheck folder itself, so the write below succeeds only if the
    // code under test has done so.
    const QString path
        = historyFile(cache.path() + QStringLiteral("/linkcheck"), QStringLiteral("http://s.example/"));
    // Each server has a file of its own, so saving one server's history leaves the other's alone.
    EXPECT_NE(
        path, historyFile(cache.path() + QStringLiteral("/linkcheck"), QStringLiteral("http://t.example/")));
    EXPECT_TRUE(readHistory(path).empty());
    History history;
    // This entry has every field filled and the next leaves the last three empty, so both kinds
    // must survive the file. Times are UTC in whole seconds, independent of the machine's time
    // zone.
    history[QStringLiteral("http://s.example/a")] = { QDateTime(QDate(2026, 5, 1), QTime(9, 30), Qt::UTC),
        Verdict::Suspect, QStringLiteral("http://px/1"), QStringLiteral("http://net/end"),
        QStringLiteral("終了"), QStringLiteral("why"), QStringLiteral("http://px/1") };
    history[QStringLiteral("http://s.example/b")] = { QDateTime(QDate(2026, 5, 1), QTime(9, 31), Qt::UTC),
        Verdict::Good, QStringLiteral("http://t/2"), QStringLiteral("http://t/2"), {}, {}, {} };
    ASSERT_TRUE(writeHistory(path, history));
    EXPECT_EQ(readHistory(path), history);
    // Opening with WriteOnly empties the file, so nothing of the valid history remains. The close
    // writes the buffer out before the file is read again.
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{not json");
    broken.close();
    EXPECT_TRUE(readHistory(path).empty());
}

// turnedBad keeps the order of the keys it is given: asked for e to a, it lists d before a, where
// the map's own order would put a first.
TEST(History, DismissalLastsForItsTargetAndTurnedBadListsGoodToBad)
{
    const auto entry = [](Verdict verdict, const char* target, const char* dismissedFor = "") {
        HistoryEntry e;
        e.verdict = verdict;
        e.target = QString::fromUtf8(target);
        e.dismissedTarget = QString::fromUtf8(dismissedFor);
        return e;
    };
    const History before { { QStringLiteral("a"), entry(Verdict::Good, "t1") },
        { QStringLiteral("b"), entry(Verdict::Good, "t2") },
        { QStringLiteral("c"), entry(Verdict::Broken, "t3") },
        { QStringLiteral("d"), entry(Verdict::Good, "t4") } };
    // A dismissal counts only while it equals the entry's current target. b has t2 for both and
    // stays quiet; d was dismissed for t4 but now points to t4x, so it is reported again.
    const History after { { QStringLiteral("a"), entry(Verdict::Broken, "t1") },
        { QStringLiteral("b"), entry(Verdict::Suspect, "t2", "t2") },
        { QStringLiteral("c"), entry(Verdict::Broken, "t3") },
        { QStringLiteral("d"), entry(Verdict::Suspect, "t4x", "t4") },
        { QStringLiteral("e"), entry(Verdict::Broken, "t5") } };
    EXPECT_TRUE(dismissed(after, QStringLiteral("b"), QStringLiteral("t2")));
    EXPECT_FALSE(dismissed(after, QStringLiteral("d"), QStringLiteral("t4x")));
    // A key without an entry counts as not dismissed.
    EXPECT_FALSE(dismissed(after, QStringLiteral("z"), QStringLiteral("t2")));
    // b is dismissed, c was bad before, e is new.
    EXPECT_EQ(turnedBad(before, after, { "e", "d", "c", "b", "a" }),
        (QStringList { QStringLiteral("d: 良好 → 要確認"), QStringLiteral("a: 良好 → リンク切れ") }));
    // The broken count comes first, then the suspect count. Both are plain numbers, so swapped
    // arguments would show up only in the text.
    EXPECT_EQ(msg::linkCheckDone(1, 2, { QStringLiteral("a: 良好 → リンク切れ") }),
        QStringLiteral("チェック完了\nリンク切れ件数: 1件\n要確認件数: "
                       "2件\n\n前回のチェックから変わったもの:\na: 良好 → リンク切れ"));
    // Nothing to add: the plain message.
    EXPECT_EQ(msg::linkCheckDone(0, 0, {}), QStringLiteral("チェック完了\nリンク切れ件数: 0件"));
}
