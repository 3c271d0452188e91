// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/capture/link_rules.h"

#include "navigator/capture/code_block_search.h"
#include "navigator/capture/page_markers.h"
#include "platform/codepage.h"
#include "platform/text/markup_helpers.h"
#include "platform/text/text_helpers.h"

#include <string>

namespace capture {

namespace {

using text::ExtractAfter;
using text::ExtractBetween;
using text::HtmlDecode;
using text::PlainTrim;

// An empty part is found in any text, at position 0. The rules that test a link against a
// configured host therefore check first that the host is not empty.
bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// The encoding of the bytes a rule passes to result(), which decides how they are converted to
// QString.
enum class Encoding
{
    ShiftJis, // an EUC-JP page after EucToSjis
    Utf8,
};

QString toText(const std::string& bytes, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : codepage::fromCp932(bytes);
}

// A link that fails its test is dropped along with the memo, so a LinkError carries two empty
// strings.
CaptureResult result(bool passes, const std::string& link, const std::string& memo, Encoding encoding)
{
    if (!passes)
        return { CaptureResult::Outcome::LinkError, {}, {} };
    return { CaptureResult::Outcome::Captured, toText(link, encoding), toText(memo, encoding) };
}

// A memo that holds more than blanks keeps its first 100 characters, a double-byte one counting
// as one; the untrimmed memo is cut.
std::string cutTo100(const std::string& memo)
{
    return PlainTrim(memo).empty() ? memo : text::DbcsCopy(memo, 1, 100);
}

// The path must bring its own leading slash, as none is added between host and path.
std::string httpAddress(const std::string& host, std::string_view path)
{
    return "http://" + host + std::string(path);
}

} // namespace

CaptureResult GetUrl01(std::string_view address, std::string_view source, const CaptureHosts& hosts)
{
    static constexpr std::string_view inputKey = "name=\"Input\"";
    const std::string page = text::EucToSjis(source);
    const auto linkAfter = [&page](const std::string& prefix, std::string& taken) {
        taken = ExtractAfter(page, ">" + prefix, "<");
        return PlainTrim(prefix + taken);
    };
    std::string taken;
    std::string link;
    std::string memo;
    // Tested first because an address ending in "/afi/afi/link?id_i=5" also holds the marker of
    // the ordinary link page; the two-tier rule has to win there.
    if (contains(address, infotopTwoTierAddress(hosts))) {
        link = linkAfter(httpAddress(hosts.infotopSite, "/two.php?pid="), taken);
        // The fixed memo is converted to CP932 because result() decodes link and memo with one
        // encoding.
        memo = codepage::toCp932(QStringLiteral("2ティアリンク")).bytes;
    } else if (contains(address, markers::infotopPrivilegeForm)) {
        link = linkAfter(httpAddress(hosts.infotopSite, "/click.php?aid="), taken);
        // The memo can stand in a value attribute or in a text area. This form tries the attribute
        // first and the link page below the text area first; each turns to the other when the memo
        // is blank.
        memo = text::AttrValue(page, inputKey);
        if (PlainTrim(memo).empty())
            memo = text::TextareaContent(page, inputKey);
    } else if (contains(address, markers::infotopLinkPage)) {
        link = linkAfter(httpAddress(hosts.infotopSite, "/click.php?aid="), taken);
        memo = text::TextareaContent(page, inputKey);
        if (PlainTrim(memo).empty())
            memo = text::AttrValue(page, inputKey);
    } else {
        // A default CaptureResult has the outcome NotALinkPage, on which bGetUrlClick shows no
        // message and fills nothing in.
        return {};
    }
    return result(!PlainTrim(taken).empty(), link, cutTo100(memo), Encoding::ShiftJis);
}

CaptureResult GetUrl02(std::string_view address, std::string_view source, const CaptureHosts& hosts)
{
    const std::string page = text::EucToSjis(source);
    std::string link;
    std::string memo;
    // An address naming both pages is the top link page.
    if (contains(address, markers::infocartTopPage)) {
        // The page shows the link code as escaped text. The extraction removes both ends of the
        // anchor, so they are put back unescaped and the rest is decoded, which lets the next two
        // lines read it as ordinary markup.
        const std::string anchor
            = HtmlDecode("<a href=\"" + ExtractBetween(page, "&lt;a href=\"", "&lt;/a&gt;") + "</a>");
        link = PlainTrim(ExtractBetween(anchor, "<a href=\"", "\""));
        // The text is decoded a second time, after the anchor as a whole: "R&amp;amp;D" in the
        // page is "R&amp;D" in the anchor and "R&D" in the memo.
        memo = PlainTrim(HtmlDecode(ExtractBetween(anchor, "\">", "</a>")));
    } else if (contains(address, markers::infocartItemPage)) {
        memo = HtmlDecode(ExtractAfter(page, "rows=\"1\" class=\"pbt2\">", "<"));
        link = ExtractAfter(page, "rows=\"2\" class=\"pbt2\"><a href=\"", "\"");
    } else {
        return {};
    }
    return result(
        contains(link, httpAddress(hosts.infocartSite, "/")), link, cutTo100(memo), Encoding::ShiftJis);
}

CaptureResult GetUrl03(std::string_view source, const CaptureHosts& hosts)
{
    // The found flag is not looked at: without a product link the last block is used, and only the
    // domain test below decides on its link.
    const std::string block = amazonCodeBlock(source, hosts.amazonShop).block;
    const std::string link = ExtractBetween(block, "href=\"", "\"");
    const std::string memo = ExtractBetween(ExtractBetween(block, "href=\"", "</a") + "</a", ">", "</a");
    // Without the check for an empty domain every link would pass, since an empty string is found
    // in any text.
    return result(
        !hosts.amazonDomain.empty() && contains(link, hosts.amazonDomain), link, memo, Encoding::Utf8);
}

CaptureResult GetUrl04(std::string_view source, const CaptureHosts& hosts)
{
    // Line breaks stay in, so a link text with "<br>" counts as markup and the search goes on to
    // the next text area.
    const LinkCode code = linkCodeSearch(text::EucToSjis(source), markers::a8LinkCode, false);
    return result(
        !hosts.a8Link.empty() && contains(code.link, hosts.a8Link), code.link, code.memo, Encoding::ShiftJis);
}

CaptureResult GetUrl05(std::string_view source, const CaptureHosts& hosts)
{
    const std::string page = text::EucToSjis(source);
    const std::string block = ExtractBetween(page, markers::yahooLinkCode, "</TEXTAREA>");
    // The code is searched first and its pieces are decoded afterwards, so an escaped "<" in the
    // link text cannot be taken for the start of a tag.
    const std::string link = HtmlDecode(ExtractBetween(block, "href=\"", "\""));
    std::string memo = ExtractBetween(ExtractBetween(block, "<a ", "</a>") + "</a>", ">", "</a>");
    // An image before the text: the text after it.
    if (contains(memo, "<img"))
        memo = ExtractBetween(ExtractBetween(memo + "</a>", "<img", "</a>") + "</a>", ">", "</a>");
    memo = HtmlDecode(memo);
    return result(!hosts.yahooAuctionsDomain.empty() && contains(link, hosts.yahooAuctionsDomain), link, memo,
        Encoding::ShiftJis);
}

CaptureResult GetUrl06(std::string_view source, const CaptureHosts& hosts)
{
    // Here line breaks are removed before a link text is judged, so one that is split over lines
    // is still accepted as plain text.
    const LinkCode code = linkCodeSearch(text::EucToSjis(source), markers::moba8LinkCode, true);
    return result(!hosts.moba8Link.empty() && contains(code.link, hosts.moba8Link), code.link, code.memo,
        Encoding::ShiftJis);
}

CaptureResult GetUrl07(std::string_view source, const CaptureHosts& hosts)
{
    // The source is searched as delivered, without EucToSjis, and its result is converted as
    // UTF-8.
    const std::string code
        = ExtractBetween(ExtractBetween(source, markers::accessTradeLinkCode, "</textarea>") + "</textarea>",
            ">", "</textarea>");
    // Kept as the link code has it: its entities are not decoded.
    const std::string link = ExtractBetween(code, "href=&quot;", "&quot;");
    // The memo comes from the page's first creative box and not from the link code: the text
    // behind the first closed tag with a quoted last attribute inside the figure.
    const std::string figure
        = ExtractBetween(ExtractBetween(source, "<figure class=\"creative_box\"", "</figure>") + "</figure>",
            ">", "</figure>");
    const std::string memo = HtmlDecode(ExtractAfter(figure, "\">", "<"));
    return result(!hosts.accessTradeDomain.empty() && contains(link, hosts.accessTradeDomain), link, memo,
        Encoding::Utf8);
}

CaptureResult captureLink(
    int index, std::string_view address, std::string_view source, const CaptureHosts& hosts)
{
    switch (index) {
    case 0:
        return GetUrl01(address, source, hosts);
    case 1:
        return GetUrl02(address, source, hosts);
    case 2:
        return GetUrl03(source, hosts);
    case 3:
        return GetUrl04(source, hosts);
    case 4:
        return GetUrl05(source, hosts);
    case 5:
        return GetUrl06(source, hosts);
    case 6:
        return GetUrl07(source, hosts);
    // Index 7 also ends here; bGetUrlClick sends it to the e-book list before it would call this
    // function.
    default:
        return {};
    }
}

} // namespace capture
