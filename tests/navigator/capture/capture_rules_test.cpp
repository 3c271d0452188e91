// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The monitor and capture rules of the eight services on page sources written from their
// markers: EUC-JP pages as EUC-JP bytes, UTF-8 pages as UTF-8 bytes.

#include "navigator/capture/ebook_list.h"
#include "navigator/capture/link_rules.h"
#include "navigator/capture/monitor_rules.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

using namespace capture;
using Outcome = CaptureResult::Outcome;

namespace {

// Filled by position, so the order has to follow the fields of CaptureHosts. The last entry has no
// "www": the AccessTrade link on "h.accesstrade.test" is expected to be accepted under it.
const CaptureHosts kHosts { "www.infotop.test", "infotop.test", "www.infocart.test", "www.amazon.test",
    "amazon.test", "px.a8.test", "auctions.yahoo.test", "track.moba8.test", "accesstrade.test" };

// The page as an EUC-JP site delivers it.
std::string euc(std::string_view utf8)
{
    // iconv_open takes the target encoding first and the source second.
    iconv_t converter = iconv_open("EUC-JP", "UTF-8");
    std::string in(utf8);
    // Twice the input plus 4 bytes is ample: "商品" is 6 bytes in UTF-8, gets a buffer of 16 and
    // needs 4 in EUC-JP.
    std::string out(in.size() * 2 + 4, '\0');
    // iconv moves these pointers and counts down the two sizes as it goes, so it works on copies
    // and not on the strings themselves.
    char* inPointer = in.data();
    char* outPointer = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    // iconv returns this value for a character that EUC-JP lacks. The converter is closed
    // beforehand, so the exception leaves nothing open.
    if (converted == static_cast<std::size_t>(-1))
        throw std::runtime_error("no EUC-JP form");
    // outLeft is the unused rest of the buffer: for "商品" 16 - 12 leaves the 4 converted bytes.
    out.resize(out.size() - outLeft);
    return out;
}

// Zero or fewer times gives an empty string.
std::string repeat(std::string_view part, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += part;
    return result;
}

// The length is passed along because a string_view need not end in a null character.
QString q(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Two link codes of A8.net or Moba8 in their escaped text areas.
std::string linkCodes(std::string_view marker, std::string_view first, std::string_view second)
{
    // The marker stops inside an attribute value, and the text appended here closes its quote. The
    // two text areas differ in their attributes after the marker, so a rule must not depend on
    // what follows it. An empty second code leaves an empty text area.
    return "<html><body>" + std::string(marker) + "\" rows=\"4\" cols=\"40\">" + std::string(first)
        + "</textarea><p>or</p>" + std::string(marker) + "\" rows=\"4\">" + std::string(second)
        + "</textarea></body></html>";
}

// Ends without the closing quote, which linkCodes adds.
const std::string kA8 = "<textarea name=\"code";
// The number after a8mat is different in each sample link, so the captured address tells which of
// them was taken.
const std::string kA8Image = "&lt;a href=&quot;http://px.a8.test/svt/ejp?a8mat=1&quot;&gt;&lt;img "
                             "src=&quot;http://www.a8.test/0.gif&quot;&gt;&lt;/a&gt;";
// The only text link of the three A8.net codes, with its tag and attribute in capitals. The
// capture is expected to take it all the same.
const std::string kA8Text
    = "&lt;A HREF=&quot;http://px.a8.test/svt/ejp?a8mat=2&quot;&gt;お試しセット&lt;/a&gt;";
// A second image link, for the page that offers no text link at all.
const std::string kA8Image2 = "&lt;a href=&quot;http://px.a8.test/svt/ejp?a8mat=3&quot;&gt;&lt;img "
                              "src=&quot;http://www.a8.test/3.gif&quot;&gt;&lt;/a&gt;";

// The product link has the extra class "code" and two spaces before its link; neither may end up
// in the result.
const std::string kAmazonBlock
    = "<textarea class=\"ac-ad-code-area code\" rows=\"3\">  "
      "&lt;a href=&quot;https://www.amazon.test/gp/product/B0001?tag=me-22&quot;&gt;"
      "本のタイトル&lt;/a&gt;</textarea>";
// Shares the start of the class with the product block but lacks "code" and any link text, so a
// rule that looks for "ac-ad-code-area" alone would take the wrong block.
const std::string kAmazonImageBlock = "<textarea class=\"ac-ad-code-area\">&lt;a "
                                      "href=&quot;https://www.amazon.test/dp/B0002&quot;&gt;&lt;img "
                                      "src=&quot;x.jpg&quot;&gt;&lt;/a&gt;</textarea>";

} // namespace

// --- the monitor: bGetUrl shows exactly when the service's rule holds --------------------------

struct MonitorCase
{
    // GoogleTest finds this friend by the argument type and prints the situation instead of the
    // raw bytes of the struct.
    friend void PrintTo(const MonitorCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    int index;
    std::string address;
    std::string source;
    bool shows;
};

// Empty because each case brings its own data; the class exists so that the cases can be attached
// to it by name.
class Monitor : public testing::TestWithParam<MonitorCase>
{
};

TEST_P(Monitor, ShowsTheButtonOnLinkPagesOnly)
{
    const MonitorCase& c = GetParam();
    EXPECT_EQ(showsCaptureButton(c.index, c.address, c.source, kHosts), c.shows) << c.situation;
}

// Infotop and Infocart are decided by the address, so their sources are empty; the other services
// are decided by a marker in the source. Near misses are included: get_item_links.php differs from
// the link page get_item_link.php by one letter, and the Yahoo! Auctions marker counts only in
// capitals. An A8.net address with an empty source shows nothing.
INSTANTIATE_TEST_SUITE_P(Rules, Monitor,
    testing::Values(
        MonitorCase { "Infotop link page", 0, "https://www.infotop.test/afi/item/link?id_i=12", "", true },
        MonitorCase { "Infotop privilege form", 0,
            "https://www.infotop.test/afi/privilege/linkform?link_tab_id_i=3", "", true },
        MonitorCase { "Infotop two-tier page", 0, "https://www.infotop.test/afi/afi/link", "", true },
        MonitorCase { "Infotop item list", 0, "https://www.infotop.test/afi/item/list", "", false },
        MonitorCase { "Infocart item link page", 1,
            "https://www.infocart.test/affiliater_admin/get_item_link.php?i=1", "", true },
        MonitorCase { "Infocart top link page", 1,
            "https://www.infocart.test/affiliater_admin/get_top_link.php", "", true },
        MonitorCase { "Infocart item list after the login", 1,
            "https://www.infocart.test/affiliater_admin/get_item_links.php", "", false },
        MonitorCase {
            "Amazon product link after an image link", 2, "", kAmazonImageBlock + kAmazonBlock, true },
        MonitorCase { "Amazon image link only", 2, "", kAmazonImageBlock, false },
        MonitorCase { "A8.net link code", 3, "", linkCodes(kA8, kA8Image, kA8Text), true },
        MonitorCase { "A8.net page without one", 3, "", "<textarea name=\"memo\"></textarea>", false },
        MonitorCase { "Yahoo! Auctions link code", 4, "", "<TEXTAREA NAME=\"smp\" rows=2>", true },
        MonitorCase {
            "Yahoo! Auctions marker in other case", 4, "", "<textarea name=\"smp\" rows=2>", false },
        MonitorCase { "Moba8 link code", 5, "", "<textarea id=\"code1\">", true },
        MonitorCase { "AccessTrade link code", 6, "", "<textarea class=\"linkcode\" readonly>", true },
        MonitorCase { "Melzo e-book", 7, "", "<td class=\"kanri\"><img src=\"b.jpg\">", true },
        MonitorCase { "another service's page", 7, "", "<TEXTAREA NAME=\"smp\">", false },
        MonitorCase { "an empty source", 3, "http://px.a8.test/", "", false }));

// --- the capture: link and memo, or the link error, or nothing --------------------------------

struct CaptureCase
{
    friend void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    int index;
    std::string address;
    std::string source;
    // Captured comes with a link and a memo that may be empty. For LinkError and NotALinkPage the
    // cases leave both empty, and the test checks that too.
    Outcome outcome;
    QString link;
    QString memo;
};

class Capture : public testing::TestWithParam<CaptureCase>
{
};

TEST_P(Capture, TakesTheLinkAndItsMemo)
{
    const CaptureCase& c = GetParam();
    const CaptureResult result = captureLink(c.index, c.address, c.source, kHosts);
    EXPECT_EQ(result.outcome, c.outcome) << c.situation;
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(result.link.toStdString(), c.link.toStdString()) << c.situation;
    EXPECT_EQ(result.memo.toStdString(), c.memo.toStdString()) << c.situation;
}

namespace {

const std::string kInfotopLink = "https://www.infotop.test/afi/item/link?id_i=12";
// The link stands between a ">" and a space. The capture has to stop at that space and keeps
// "&amp;" as it is written in the page.
const std::string kInfotopClick
    = "<td><span>http://www.infotop.test/click.php?aid=345&amp;iid=6 </span></td>";
const std::string kItemPage = "https://www.infocart.test/affiliater_admin/get_item_link.php?item=9";
const std::string kTopPage = "https://www.infocart.test/affiliater_admin/get_top_link.php";
// Two text areas of the same class, told apart by their rows: the first holds the name, the second
// the link. The link is real markup here, while the name is escaped, so "情報 &amp; 教材" becomes "情報
// & 教材".
const std::string kItemCodes
    = "<textarea rows=\"1\" class=\"pbt2\">情報 &amp; 教材</textarea>"
      "<textarea rows=\"2\" class=\"pbt2\"><a href=\"http://www.infocart.test/af.php?i=9\">"
      "教材</a></textarea>";
// The name is escaped twice: "&amp;amp;" becomes "&amp;" with the markup and "&" with the text.
// The spaces around the name are dropped, which leaves "トップ & ページ".
const std::string kTopCode
    = "<textarea>&lt;a href=\"http://www.infocart.test/top.php?u=1\"&gt; トップ &amp;amp; "
      "ページ &lt;/a&gt;</textarea>";
// In capitals, since the monitor rejects the same marker in small letters.
const std::string kYahoo = "<TEXTAREA NAME=\"smp\" rows=\"4\">";

// 150 characters: 100 of them double-byte.
const std::string kLongMemo = repeat("商品a", 50);
// 33 times 3 characters and one more make 100. The limit counts characters, not bytes: in EUC-JP
// this text is 33 * 5 + 2 = 167 bytes long, so a cut at 100 bytes would end after 60 characters.
const std::string kLongMemoCut = repeat("商品a", 33) + "商";

} // namespace

// The kind of page sets where the memo comes from: a link page takes the text area and falls back
// to the value, a privilege form takes the value although a text area is there, and the two-tier
// page gets a fixed memo. The address is judged before the source, so the item list is
// NotALinkPage even with a valid click link in it. A marker followed by no ID is a LinkError.
INSTANTIATE_TEST_SUITE_P(Infotop, Capture,
    testing::Values(
        CaptureCase { "link page: the click link and the text area", 0, kInfotopLink,
            euc(kInfotopClick + "<textarea name=\"Input\" rows=\"3\">ダイエット教材</textarea>"),
            Outcome::Captured, "http://www.infotop.test/click.php?aid=345&amp;iid=6", q("ダイエット教材") },
        CaptureCase { "link page: a 150-character memo is cut to 100 characters", 0, kInfotopLink,
            euc(kInfotopClick + "<textarea name=\"Input\">" + kLongMemo + "</textarea>"), Outcome::Captured,
            "http://www.infotop.test/click.php?aid=345&amp;iid=6", q(kLongMemoCut) },
        CaptureCase { "link page: an empty text area falls back to the value", 0, kInfotopLink,
            euc(kInfotopClick + "<input type=\"text\" name=\"Input\" value=\"特典 &amp; 本\">"),
            Outcome::Captured, "http://www.infotop.test/click.php?aid=345&amp;iid=6", q("特典 & 本") },
        CaptureCase { "privilege form: the value first", 0,
            "https://www.infotop.test/afi/privilege/linkform?link_tab_id_i=3",
            euc(kInfotopClick
                + "<input name=\"Input\" value=\"特典名\"><textarea name=\"Input\">本文</textarea>"),
            Outcome::Captured, "http://www.infotop.test/click.php?aid=345&amp;iid=6", q("特典名") },
        CaptureCase { "two-tier link page", 0, "https://www.infotop.test/afi/afi/link",
            euc("<b>http://www.infotop.test/two.php?pid=77</b>"), Outcome::Captured,
            "http://www.infotop.test/two.php?pid=77", q("2ティアリンク") },
        CaptureCase { "link page without the click marker", 0, kInfotopLink,
            euc("<textarea name=\"Input\">名前</textarea>"), Outcome::LinkError, {}, {} },
        CaptureCase { "click marker with nothing after it", 0, kInfotopLink,
            euc(">http://www.infotop.test/click.php?aid= </span>"), Outcome::LinkError, {}, {} },
        CaptureCase { "another Infotop page", 0, "https://www.infotop.test/afi/item/list", euc(kInfotopClick),
            Outcome::NotALinkPage, {}, {} }));

// The top link page wins when the address names both pages, although the source then holds the
// codes of both. A link is accepted only on the service's own host. The 150-character name shows
// that the cut applies here as it does for Infotop, and that the link is found without its closing
// tag.
INSTANTIATE_TEST_SUITE_P(Infocart, Capture,
    testing::Values(CaptureCase { "item link page", 1, kItemPage, euc(kItemCodes), Outcome::Captured,
                        "http://www.infocart.test/af.php?i=9", q("情報 & 教材") },
        CaptureCase { "top link page", 1, kTopPage, euc(kTopCode), Outcome::Captured,
            "http://www.infocart.test/top.php?u=1", q("トップ & ページ") },
        CaptureCase { "an address naming both is the top link page", 1, kTopPage + "?back=get_item_link.php",
            euc(kItemCodes + kTopCode), Outcome::Captured, "http://www.infocart.test/top.php?u=1",
            q("トップ & ページ") },
        CaptureCase { "item link page with a 150-character name", 1, kItemPage,
            euc("<textarea rows=\"1\" class=\"pbt2\">" + kLongMemo
                + "</textarea><textarea rows=\"2\" class=\"pbt2\"><a href=\"http://www.infocart.test/a\">"),
            Outcome::Captured, "http://www.infocart.test/a", q(kLongMemoCut) },
        CaptureCase { "a link to another host", 1, kItemPage,
            euc("<textarea rows=\"2\" class=\"pbt2\"><a href=\"http://elsewhere.test/af.php\">"),
            Outcome::LinkError, {}, {} },
        CaptureCase { "another Infocart page", 1, "https://www.infocart.test/affiliater_admin/",
            euc(kItemCodes), Outcome::NotALinkPage, {}, {} }));

// These sources are not passed through euc, as this service's pages are UTF-8. Its rules look at
// no address, so a page without a code is a LinkError and not NotALinkPage.
INSTANTIATE_TEST_SUITE_P(Amazon, Capture,
    testing::Values(
        CaptureCase { "the product block after an image block", 2, "", kAmazonImageBlock + kAmazonBlock,
            Outcome::Captured, "https://www.amazon.test/gp/product/B0001?tag=me-22", q("本のタイトル") },
        CaptureCase {
            "no code block", 2, "", "<html><body>商品</body></html>", Outcome::LinkError, {}, {} }));

// A text link beats an image link wherever it stands. With images only, the last one is taken and
// its image markup becomes the memo: a8mat=3, not 1. If the last text area has no link, the first
// one's is used with an empty memo. A link to a host other than px.a8.test is a LinkError.
INSTANTIATE_TEST_SUITE_P(A8, Capture,
    testing::Values(CaptureCase { "an image link first, a text link second", 3, "",
                        euc(linkCodes(kA8, kA8Image, kA8Text)), Outcome::Captured,
                        "http://px.a8.test/svt/ejp?a8mat=2", q("お試しセット") },
        CaptureCase { "image links only: the last one, image markup included", 3, "",
            euc(linkCodes(kA8, kA8Image, kA8Image2)), Outcome::Captured, "http://px.a8.test/svt/ejp?a8mat=3",
            "<img src=\"http://www.a8.test/3.gif\">" },
        CaptureCase { "the last text area without a link: the first one's escaped link", 3, "",
            euc(linkCodes(kA8, kA8Image, "&lt;img src=&quot;http://www.a8.test/4.gif&quot;&gt;")),
            Outcome::Captured, "http://px.a8.test/svt/ejp?a8mat=1", "" },
        CaptureCase { "a link to another host", 3, "",
            euc(linkCodes(kA8, "&lt;a href=&quot;http://other.test/&quot;&gt;商品&lt;/a&gt;", "")),
            Outcome::LinkError, {}, {} }));

// The link is decoded here, "a=1&amp;b=2" to "a=1&b=2", while Infotop and AccessTrade keep it
// escaped. An image in front of the text is left out of the memo.
INSTANTIATE_TEST_SUITE_P(YahooAuctions, Capture,
    testing::Values(
        CaptureCase { "an image and then the text", 4, "",
            euc(kYahoo
                + "<a href=\"http://auctions.yahoo.test/item?a=1&amp;b=2\"><img src=\"http://i.test/y.gif\" "
                  "border=\"0\">中古カメラ &amp; レンズ</a></TEXTAREA>"),
            Outcome::Captured, "http://auctions.yahoo.test/item?a=1&b=2", q("中古カメラ & レンズ") },
        CaptureCase { "a text link", 4, "",
            euc(kYahoo + "<a href=\"http://auctions.yahoo.test/item?a=3\">時計</a></TEXTAREA>"),
            Outcome::Captured, "http://auctions.yahoo.test/item?a=3", q("時計") },
        CaptureCase { "no link code", 4, "", euc("<p>オークション</p>"), Outcome::LinkError, {}, {} }));

// Both spellings of the line break vanish without a space, so the two parts join to "着うた無料". The
// second case has a well-formed text link, but it leads to px.a8.test and not to this service's
// host.
INSTANTIATE_TEST_SUITE_P(Moba8, Capture,
    testing::Values(CaptureCase { "line breaks are no markup in the link text", 5, "",
                        euc(linkCodes("<textarea id=\"code", kA8Image,
                            "&lt;a href=&quot;http://track.moba8.test/c?m=5&quot;&gt;着うた&lt;br "
                            "/&gt;無料&lt;BR&gt;&lt;/a&gt;")),
                        Outcome::Captured, "http://track.moba8.test/c?m=5", q("着うた無料") },
        CaptureCase { "an A8.net link is no Moba8 link", 5, "",
            euc(linkCodes("<textarea id=\"code", kA8Text, "")), Outcome::LinkError, {}, {} }));

// The link text in the code is empty, so the memo comes from the figure beside it. Link and memo
// are treated differently: "&amp;" stays in the link and becomes "&" in the memo. The source is
// UTF-8 and not converted.
INSTANTIATE_TEST_SUITE_P(AccessTrade, Capture,
    testing::Values(
        CaptureCase { "the escaped link kept as it is, the figure's text decoded", 6, "",
            "<textarea class=\"linkcode\" readonly>&lt;a "
            "href=&quot;https://h.accesstrade.test/sp/cc?rk=0100&amp;sub=2&quot;&gt;&lt;/a&gt;</textarea>"
            "<figure class=\"creative_box\"><a href=\"#\">英会話 &amp; 留学</a></figure>",
            Outcome::Captured, "https://h.accesstrade.test/sp/cc?rk=0100&amp;sub=2", q("英会話 & 留学") },
        CaptureCase { "no link code", 6, "", "<figure class=\"creative_box\"><a href=\"#\">x</a></figure>",
            Outcome::LinkError, {}, {} }));

// A page whose source could not be read is an empty source.
TEST(CaptureOnAnEmptySource, FailsTheLinkTestWhereThePageKindApplies)
{
    // The address names a link page, so the capture goes on to look for a link and fails there.
    EXPECT_EQ(captureLink(0, kInfotopLink, "", kHosts).outcome, Outcome::LinkError);
    EXPECT_EQ(captureLink(1, kTopPage, "", kHosts).outcome, Outcome::LinkError);
    // Services 2 to 6 have no address rule and therefore reach the link test even with an empty
    // address. Service 7 is left out; its books are read by ebookList.
    for (int index = 2; index <= 6; ++index)
        EXPECT_EQ(captureLink(index, "", "", kHosts).outcome, Outcome::LinkError) << index;
    // The page kind is tested first, so an address that is no link page gives NotALinkPage
    // whatever the source holds.
    EXPECT_EQ(captureLink(0, "http://x.test/", "", kHosts).outcome, Outcome::NotALinkPage);
}

// --- the Melzo e-book list ---------------------------------------------------------------------

TEST(EbookList, ListsEveryBookWithItsLinkAndWithoutTheBrackets)
{
    // The two books differ on purpose: the first title has brackets and an escaped "&", and the
    // value of its input stands after the size, while in the second it stands before. Neither the
    // order of the attributes nor the size may matter.
    const std::string page
        = euc("<table><tr><td class=\"kanri\"><img src=\"1.jpg\"></td><td><b>『痩せる習慣』 &amp; "
              "続編</b><input type=\"text\" size=\"40\" value=\"http://www.melzo.test/r/1\"></td>"
              "<td class=\"kanri\"><img src=\"2.jpg\"></td><td><b>副業入門</b>"
              "<input type=\"text\" value=\"http://www.melzo.test/r/2\" size=\"40\"></td></table>");
    // In page order, each title with its own link. "『痩せる習慣』 &amp; 続編" loses its brackets and is
    // decoded, and the space around the "&" stays.
    const std::vector<Ebook> expected { { q("痩せる習慣 & 続編"), "http://www.melzo.test/r/1" },
        { q("副業入門"), "http://www.melzo.test/r/2" } };
    EXPECT_EQ(ebookList(page), expected);
}

// A page without books and an empty source both give an empty list, not an error.
TEST(EbookList, IsEmptyOnAPageWithoutBooks)
{
    EXPECT_TRUE(ebookList(euc("<p>メルぞう</p>")).empty());
    EXPECT_TRUE(ebookList("").empty());
}
