// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/shorten_rules.h"

#include "core/shared/server_selection.h"
#include "platform/codepage.h"
#include "platform/text/markup_helpers.h"
#include "platform/text/text_helpers.h"
#include "platform/text_trim.h"
#include "shortening/rules/messages.h"

namespace shortening {

namespace {

// Length in UTF-16 units of the character that starts at i.
qsizetype unitsAt(const QString& text, qsizetype i)
{
    // A lone surrogate counts as one unit, so the loops that step by this value always move
    // forward and never pass the end.
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        return 2;
    }
    return 1;
}

int cp932Width(QStringView character)
{
    // ASCII is answered without a conversion, which spares the converter for most URLs'
    // characters.
    if (character.size() == 1 && character.at(0).unicode() < 0x80) {
        return 1;
    }
    const codepage::Cp932Result converted = codepage::toCp932(character.toString());
    // A character the code page cannot write counts as two bytes, so IncludeDByteText reports it
    // like a double-byte one.
    if (!converted.ok() || converted.bytes.empty()) {
        return 2;
    }
    return static_cast<int>(converted.bytes.size());
}

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The size is passed along so that a null character inside the text does not end the copy
    // early.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A blank value goes out as it is; any other is cut to its first characters, untrimmed.
QString cutUnlessBlank(const QString& text, qsizetype maxCharacters)
{
    // Trimming serves the test only: two spaces and "ab" cut to 3 characters keep both spaces and
    // "a".
    if (text::plainTrimmed(text).isEmpty()) {
        return text;
    }
    return leftCharacters(text, maxCharacters);
}

// Bytes of a UTF-8 text once the server has escaped it as a field of its list.
qsizetype escapedFieldBytes(const QString& text)
{
    qsizetype bytes = 0;
    // Bytes of a multi-byte UTF-8 character are all 0x80 or above, so they cannot match a case
    // here. "a&b" counts 1 + 5 + 1 = 7.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '&':
            bytes += 5; // &amp;
            break;
        case '"':
        case '\'':
            bytes += 6; // &quot; &#039;
            break;
        case '<':
        case '>':
            bytes += 4; // &lt; &gt;
            break;
        default:
            bytes += 1;
        }
    }
    return bytes;
}

} // namespace

QString leftCharacters(const QString& text, qsizetype count)
{
    qsizetype i = 0;
    // Counts characters, not UTF-16 units, so a surrogate pair is never cut in half: an emoji
    // followed by "ab" with a count of 2 keeps 3 units. A short text comes back whole.
    for (qsizetype taken = 0; i < text.size() && taken < count; ++taken) {
        i += unitsAt(text, i);
    }
    return text.left(i);
}

// Adds up the width of one character at a time, so unwritable ones still count: "a", a half-width
// katakana and a kanji make 1 + 1 + 2 = 4.
qsizetype cp932ByteLength(const QString& text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = unitsAt(text, i);
        bytes += cp932Width(QStringView(text).mid(i, units));
        i += units;
    }
    return bytes;
}

// Goes by code page width, not by ASCII: half-width katakana take one byte and are not reported.
bool IncludeDByteText(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = unitsAt(text, i);
        if (cp932Width(QStringView(text).mid(i, units)) != 1) {
            return true;
        }
        i += units;
    }
    return false;
}

// An empty text passes, and capitals fail because the comparison is case-sensitive.
bool checkTinyString(const QString& text)
{
    if (IncludeDByteText(text)) {
        return false;
    }
    // The alphabet as the program has always carried it; the doubled "u" is harmless.
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwuxyz0123456789");
    for (const QChar c : text) {
        if (!alphabet.contains(c)) {
            return false;
        }
    }
    return true;
}

LocalCheck checkShortenForm(const ShortenForm& form)
{
    // The first failed check wins, in the order server, URL, short string, so the user gets one
    // message at a time.
    if (const std::optional<QString> refusal
        = shared::serverSelectionRefusal(form.serverCount, form.selectedServer)) {
        return { Refusal { *refusal }, std::nullopt };
    }
    // "http" may stand anywhere in the text but must be in lower case.
    if (!form.orgUrl.contains(QStringLiteral("http"))) {
        return { Refusal { msg::noOrgUrl.toString(), InputFocus::OrgUrl }, std::nullopt };
    }
    const QString tinyString = text::plainTrimmed(form.tinyString);
    // An empty short string is accepted, and shortenBodyFromBytes then leaves its field out.
    if (!tinyString.isEmpty() && !checkTinyString(tinyString)) {
        return { Refusal { msg::badTinyString.toString(), InputFocus::TinyString }, tinyString };
    }
    return { std::nullopt, tinyString };
}

qsizetype storedLineBytes(const ShortenFields& fields)
{
    constexpr qsizetype longestDrawn = 8;
    // Five tabs, the timestamp "2010/05/09 07:03:00", the count "0" and the line feed.
    constexpr qsizetype fixed = 5 + 19 + 1 + 1;
    // With no short string given, the longest drawn one is assumed, so the sum does not come out
    // too small.
    const qsizetype tiny = fields.tinyString.isEmpty() ? longestDrawn : cp932ByteLength(fields.tinyString);
    // Memo and category are cut as in shortenBodyFromBytes; if the two differ, the count no longer
    // fits what is sent. A 20-byte URL with the other fields empty gives 20 + 8 + 26 = 54.
    return cp932ByteLength(text::plainTrimmed(fields.orgUrl)) + tiny
        + escapedFieldBytes(cutUnlessBlank(fields.memo, memoMaxCharacters))
        + escapedFieldBytes(cutUnlessBlank(fields.category, categoryMaxCharacters)) + fixed;
}

std::optional<std::string> shortenBody(const ShortenFields& fields)
{
    const codepage::Cp932Result orgUrl = codepage::toCp932(fields.orgUrl);
    const codepage::Cp932Result tinyString = codepage::toCp932(fields.tinyString);
    // Only these two fields must fit the code page; category and memo go out as UTF-8 and cannot
    // cause a refusal.
    if (!orgUrl.ok() || !tinyString.ok()) {
        return std::nullopt;
    }
    return shortenBodyFromBytes(orgUrl.bytes, tinyString.bytes, fields.category, fields.memo);
}

std::string shortenBodyFromBytes(
    std::string_view orgUrl, std::string_view tinyString, const QString& category, const QString& memo)
{
    std::string body = "orgurl=" + text::UrlEncode(orgUrl) + "&";
    if (!tinyString.empty()) {
        body += "tinystring=" + text::UrlEncode(tinyString) + "&";
    }
    // Cutting comes before the encoding, so the limit counts characters and no percent sequence is
    // split.
    body += "cate=" + text::UrlEncode(utf8(cutUnlessBlank(category, categoryMaxCharacters))) + "&";
    body += "memo=" + text::UrlEncode(utf8(cutUnlessBlank(memo, memoMaxCharacters)));
    return body;
}

std::optional<ShortenPost> shortenPost(const QString& scriptUrl, const ShortenFields& fields)
{
    std::optional<std::string> body = shortenBody(fields);
    if (!body) {
        return std::nullopt;
    }
    return shortenPostOf(scriptUrl, std::move(*body));
}

ShortenPost shortenPostOf(const QString& scriptUrl, std::string body)
{
    // The script name is appended directly, so the script URL must end in a slash.
    const QString url = text::plainTrimmed(scriptUrl) + QStringLiteral("shorten.php");
    return ShortenPost { url, url, shortenContentType.toString(), std::move(body) };
}

ShortenAnswer readShortenAnswer(std::string_view answer)
{
    constexpr std::string_view marker = "<p>http";
    if (answer.find(marker) != std::string_view::npos) {
        // The marker also matches https addresses. It takes in the "http" itself, so that is put
        // back in front of what follows.
        const std::string shortUrl = "http" + text::ExtractAfter(answer, marker, "<");
        return { AnswerKind::ShortUrl, QString::fromStdString(shortUrl) };
    }
    // Looked for only after the short URL, so an answer holding both counts as a success. Anything
    // else, an empty answer included, is an error.
    if (answer.find("used string") != std::string_view::npos) {
        return { AnswerKind::UsedString, {} };
    }
    return { AnswerKind::Error, {} };
}

QString answerMessage(const ShortenAnswer& answer)
{
    switch (answer.kind) {
    case AnswerKind::ShortUrl:
        return {};
    case AnswerKind::UsedString:
        return msg::usedString.toString();
    case AnswerKind::Error:
        // Leaves the switch for the shared return below, so the function ends in a return for any
        // kind.
        break;
    }
    return msg::shortenError.toString();
}

} // namespace shortening
