// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/capture/code_block_search.h"

#include "platform/text/markup_helpers.h"
#include "platform/text/text_helpers.h"

namespace capture {

namespace {

bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

// rest from the marker on, or npos when it holds no marker.
std::size_t markerAt(std::string_view rest, std::string_view marker)
{
    return rest.find(marker);
}

} // namespace

CodeBlock amazonCodeBlock(std::string_view source, std::string_view shopHost)
{
    // The marker stops inside the opening tag, without its closing quote, so a block with further
    // class names after this one matches too.
    static constexpr std::string_view marker = "class=\"ac-ad-code-area";
    const std::string productLink = "href=\"https://" + std::string(shopHost) + "/gp/";
    CodeBlock result;
    std::string_view rest = source;
    // Each pass first cuts rest down to the marker found, so the extractions below read this block
    // and not an earlier one.
    for (std::size_t at = markerAt(rest, marker); at != std::string_view::npos; at = markerAt(rest, marker)) {
        rest.remove_prefix(at);
        // The extraction drops its end mark, so "</" is put back for the next one to stop at. That
        // one starts at the ">" of the opening tag and so leaves out the remaining attributes.
        std::string block = text::ExtractBetween(rest, marker, "</") + "</";
        block = text::PlainTrim(text::ExtractBetween(block, ">", "</"));
        // Stored before the test, so the last block examined stays in the result with found false.
        // GetUrl03 uses it in that case as well.
        result.block = text::HtmlDecode(block);
        if (contains(result.block, productLink)) {
            result.found = true;
            return result;
        }
        // Without dropping one character, the same marker would be found again at position 0 and
        // the loop would not end.
        rest.remove_prefix(1);
    }
    return result;
}

LinkCode linkCodeSearch(std::string_view source, std::string_view marker, bool dropLineBreaks)
{
    LinkCode result;
    std::string fallback;
    bool first = true;
    std::string rest(source);
    for (std::size_t at = rest.find(marker); at != std::string::npos; at = rest.find(marker)) {
        // The searches below are case-sensitive, so the upper-case spelling is folded first.
        rest = text::ReplaceAll(std::string_view(rest).substr(at), "HREF=", "href=");
        // Taken only at the first marker, from the still escaped page text, and used at the end if
        // no link came out of the decoded code.
        if (first)
            fallback = text::HtmlDecode(text::ExtractBetween(rest, "href=&quot;", "&quot;"));
        // The text area's content, its escaped markup decoded.
        std::string code = text::HtmlDecode(text::ExtractBetween(
            text::ExtractBetween(rest, marker, "</textarea>") + "</textarea>", ">", "</textarea>"));
        code = text::ReplaceAll(code, "&lt;A ", "&lt;a ");
        code = text::ReplaceAll(code, "<A ", "<a ");
        code = text::ReplaceAll(code, "HREF=", "href=");
        // Link and memo are both overwritten in every pass, so they come from the same text area.
        result.link = text::ExtractAfter(code, "href=\"", "\"");
        result.memo = text::ExtractBetween(text::ExtractBetween(code, "<a ", "</a>") + "</a>", ">", "</a>");
        // This has to come before the plain-text test: "Shop<br>now" becomes "Shopnow" and is
        // accepted, while with the break left in, its "<" would send the search on to the next
        // text area.
        if (dropLineBreaks) {
            for (std::string_view lineBreak : { "<br>", "<BR>", "<br />" })
                result.memo = text::ReplaceAll(result.memo, lineBreak, "");
        }
        if (!result.memo.empty() && !contains(result.memo, "<"))
            break;
        rest.erase(0, 1);
        first = false;
    }
    if (result.link.empty())
        result.link = fallback;
    return result;
}

} // namespace capture
