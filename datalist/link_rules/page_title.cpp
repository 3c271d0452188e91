// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_rules/page_title.h"

#include "platform/codepage.h"

#include <QRegularExpression>

#include <algorithm>
#include <cctype>

namespace linkcheck {

namespace {

// Gets the title out of the raw first bytes of an HTML page. pageTitle() looks for the tags in a
// lower-case copy made here, cuts the same range out of the original bytes, has it decoded with
// the charset that charsetOf() finds, and resolves character references last. This rests on the
// copy having one byte for each byte of the original, so positions in one hold in the other. The
// lambda takes unsigned char because std::tolower is undefined for negative values, which bytes
// above 0x7F can be as plain char.
std::string lowered(std::string_view text)
{
    std::string lower(text);
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// The value after "charset=" in a header or attribute text, up to a quote, blank or ';'.
std::string charsetParameter(std::string_view lower)
{
    // The text must already be lower case, or "Charset=" is missed.
    const std::size_t at = lower.find("charset=");
    if (at == std::string_view::npos)
        return {};
    // 8 is the length of "charset=". For charset="shift_jis" the start moves from 8 over the quote
    // to 9 and the end stops at the closing quote, 18.
    std::size_t start = at + 8;
    while (start < lower.size() && (lower[start] == '"' || lower[start] == '\'' || lower[start] == ' '))
        ++start;
    std::size_t end = start;
    while (end < lower.size()
        && (std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '-' || lower[end] == '_'))
        ++end;
    return std::string(lower.substr(start, end - start));
}

// Compares with lower-case names, as charsetOf() returns them. An unlisted or empty name falls
// through to UTF-8, where invalid bytes become replacement characters instead of an error.
QString decoded(std::string_view bytes, const std::string& charset)
{
    if (charset == "euc-jp" || charset == "x-euc-jp")
        return codepage::fromEucJp(bytes);
    if (charset == "shift_jis" || charset == "shift-jis" || charset == "sjis" || charset == "x-sjis"
        || charset == "windows-31j" || charset == "cp932" || charset == "ms932")
        return codepage::fromCp932(bytes);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Goes over the text once and never looks at its own output, so "&amp;lt;" becomes "&lt;" and not
// "<".
QString withReferencesResolved(const QString& text)
{
    // The digit limits keep the numbers within 32 bits (at most 9999999 or 0xFFFFFF), so toUInt()
    // can't overflow; values beyond Unicode are sorted out below.
    static const QRegularExpression reference(
        QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|amp|lt|gt|quot|apos|nbsp);"));
    QString out;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(last, match.capturedStart() - last);
        const QString name = match.captured(1);
        char32_t code = 0;
        // "&#x3042;" and "&#12354;" both give "あ". The hexadecimal form is tested first because it
        // starts with "#" as well.
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
            code = name.mid(2).toUInt(nullptr, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.mid(1).toUInt();
        else if (name == QLatin1String("amp"))
            code = '&';
        else if (name == QLatin1String("lt"))
            code = '<';
        else if (name == QLatin1String("gt"))
            code = '>';
        else if (name == QLatin1String("quot"))
            code = '"';
        else if (name == QLatin1String("apos"))
            code = '\'';
        else
            code = ' ';
        // A reference to no character stays as written.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            out += match.captured(0);
        else
            out += QString::fromUcs4(&code, 1);
        last = match.capturedEnd();
    }
    return out + text.mid(last);
}

} // namespace

std::string charsetOf(std::string_view contentType, std::string_view head)
{
    // The header wins over the page's own tag; the tags are searched only when it names no
    // charset.
    if (std::string named = charsetParameter(lowered(contentType)); !named.empty())
        return named;
    // <meta charset="..."> or <meta http-equiv="Content-Type" content="...; charset=...">, both
    // found by their "charset=" inside a meta tag.
    const std::string lower = lowered(head);
    for (std::size_t at = lower.find("<meta"); at != std::string::npos; at = lower.find("<meta", at + 5)) {
        const std::size_t end = lower.find('>', at);
        if (end == std::string::npos)
            break;
        // The search is held to the one tag, so a "charset=" in a script or in the body text is
        // not taken for the page's.
        if (std::string named = charsetParameter(std::string_view(lower).substr(at, end - at));
            !named.empty())
            return named;
    }
    return {};
}

QString pageTitle(std::string_view head, std::string_view contentType)
{
    // Markup is ASCII in every charset here, so the title is found in the bytes before decoding.
    const std::string lower = lowered(head);
    const std::size_t open = lower.find("<title");
    if (open == std::string::npos)
        return {};
    // The ">" is searched for, not assumed, as the tag may have attributes.
    const std::size_t textStart = lower.find('>', open);
    if (textStart == std::string::npos)
        return {};
    std::size_t textEnd = lower.find("</title", textStart);
    if (textEnd == std::string::npos)
        textEnd = lower.size(); // cut off by the size limit: what arrived
    // In "<title>A</title>" the ">" is at 6 and "</title" at 8, so one byte is taken from 7.
    const QString text
        = decoded(head.substr(textStart + 1, textEnd - textStart - 1), charsetOf(contentType, head));
    // The references are resolved before the blanks are joined, so that blanks and line breaks
    // written as references are joined too.
    return withReferencesResolved(text).simplified();
}

} // namespace linkcheck
