// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/capture/ebook_list.h"

#include "navigator/capture/page_markers.h"
#include "platform/codepage.h"
#include "platform/text/markup_helpers.h"

#include <string>

namespace capture {

std::vector<Ebook> ebookList(std::string_view source)
{
    // The brackets are converted to CP932 because they are removed from the bytes of the converted
    // page, before the title becomes a QString.
    static const std::string openBracket = codepage::toCp932(QStringLiteral("『")).bytes;
    static const std::string closeBracket = codepage::toCp932(QStringLiteral("』")).bytes;
    const std::string page = text::EucToSjis(source);
    std::vector<Ebook> books;
    std::string_view rest = page;
    for (std::size_t at = rest.find(markers::melzoEbook); at != std::string_view::npos;
         at = rest.find(markers::melzoEbook)) {
        rest.remove_prefix(at);
        std::string title = text::ExtractBetween(rest, "<b>", "</b>");
        title = text::DbcsRemoveAll(title, openBracket);
        title = text::HtmlDecode(text::DbcsRemoveAll(title, closeBracket));
        // The input tag is cut out first, so that "value=" is looked up within this tag and not in
        // a later one.
        const std::string tag = text::ExtractAfter(rest, "<input type=\"text\"", ">");
        const std::string url = text::ExtractAfter(tag, "value=\"", "\"");
        // Every marker adds an entry; a title or link that comes out empty is not filtered here.
        books.push_back({ codepage::fromCp932(title), codepage::fromCp932(url) });
        // Moves past the marker just handled, which would otherwise be found again without end.
        rest.remove_prefix(1);
    }
    return books;
}

} // namespace capture
