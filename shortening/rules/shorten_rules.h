// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The rules of one shortening: local checks, the request to shorten.php and the reading of its
// answer. The windows (the shortening page, the three-way dialog, the CSV batch) gather the inputs,
// call these and show the result.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace shortening {

// Character counts and byte lengths below count a character the way a CP932 text does: one
// character per code point, one byte for ASCII and half-width katakana, two for the rest. A
// character CP932 cannot write counts as a double-byte one, so it never passes a half-width rule.

// The first count characters; a character is never split.
QString leftCharacters(const QString& text, qsizetype count);
qsizetype cp932ByteLength(const QString& text);
bool IncludeDByteText(const QString& text);
// The short-string rule: half-width lowercase letters and digits only; empty passes.
bool checkTinyString(const QString& text);

// Typed-input limits of the shortening page's boxes, in CP932 bytes.
inline constexpr int tinyStringMaxBytes = 20;
inline constexpr int memoMaxBytes = 200;
// The cuts applied to the posted values, in characters.
inline constexpr qsizetype categoryMaxCharacters = 20;
inline constexpr qsizetype memoMaxCharacters = 100;

enum class InputFocus
{
    Unchanged,
    OrgUrl,
    TinyString,
};

struct Refusal
{
    QString message;
    InputFocus focus = InputFocus::Unchanged;
};

struct ShortenForm
{
    int serverCount = 0;
    int selectedServer = -1;
    QString orgUrl;
    QString tinyString;
};

struct LocalCheck
{
    std::optional<Refusal> refusal;
    // The short-string box's new text, its plain trim, once the checks got that far.
    std::optional<QString> tinyStringBox;
    bool passed() const { return !refusal; }
};

// The checks made before the server is contacted, in their order; the first failure ends them.
LocalCheck checkShortenForm(const ShortenForm& form);

struct ShortenFields
{
    QString orgUrl; // as typed, not trimmed
    QString tinyString; // already trimmed; empty lets the server draw one
    QString category;
    QString memo;
};

// The scripts read their data list in pieces of this many bytes, so an entry must fit in one:
// the server refuses a longer one ("bad url"), and the program says so before it posts.
inline constexpr qsizetype serverLineMaxBytes = 8191;
// The bytes of the data-list line the server would store for these fields, a drawn short
// string counted at its longest, memo and category cut and escaped as the server does.
qsizetype storedLineBytes(const ShortenFields& fields);

// The form body: URL and short string as CP932 bytes, category and memo as UTF-8, each form-encoded.
// nullopt when the URL or the short string holds a character CP932 cannot write: any stand-in would
// post a different URL than the one shown.
std::optional<std::string> shortenBody(const ShortenFields& fields);
// The same for callers whose URL and short string already are CP932 bytes (a line of a CSV file).
std::string shortenBodyFromBytes(
    std::string_view orgUrl, std::string_view tinyString, const QString& category, const QString& memo);

struct ShortenPost
{
    QString url;
    QString referer;
    QString contentType;
    std::string body;
};

inline constexpr QStringView shortenContentType = u"application/x-www-form-urlencoded; charset=utf-8";

// The post to shorten.php on the server whose script URL is given (trimmed here).
std::optional<ShortenPost> shortenPost(const QString& scriptUrl, const ShortenFields& fields);
// The same post with a body built by the caller (a row of a CSV file).
ShortenPost shortenPostOf(const QString& scriptUrl, std::string body);

enum class AnswerKind
{
    ShortUrl,
    UsedString,
    Error,
};

struct ShortenAnswer
{
    AnswerKind kind = AnswerKind::Error;
    QString shortUrl; // set for AnswerKind::ShortUrl only
};

// Reads shorten.php's page: the paragraph starting "<p>http" holds the short URL.
ShortenAnswer readShortenAnswer(std::string_view answer);
// The message for an answer without short URL; empty for one with it.
QString answerMessage(const ShortenAnswer& answer);

} // namespace shortening
