// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/messages.h"
#include "shortening/rules/shorten_rules.h"
#include "tests/shortening/qstring_printer.h"

#include <cctype>
#include <gtest/gtest.h>
#include <string>

using namespace shortening;

namespace {

// Checks the rules for shortening a URL by plain function calls, with no window and no network.
// The tests follow the path of one request: the half-width check and CP932 counting, the local
// form checks, the encoded body, and last the short URL or message taken from the answer. Lists of
// similar cases run as parameterized suites, where a case holds its input beside the expected
// results. Expected bodies are written out as percent-encoded bytes, so the encoding under test is
// compared with fixed text and not with itself.
QString repeated(const QString& piece, int times)
{
    QString result;
    for (int i = 0; i < times; ++i) {
        result += piece;
    }
    return result;
}

// Takes bytes that are already escaped: one Japanese character is the nine-byte piece %E3%81%82,
// so times still counts characters.
std::string repeatedBytes(const std::string& piece, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += piece;
    }
    return result;
}

// --- Half-width rules: IncludeDByteText and checkTinyString ---

struct TinyCase
{
    // Serves both as failure output, through PrintTo, and as the test name, so it has to be unique
    // among the cases.
    const char* situation;
    // GoogleTest finds this friend by argument-dependent lookup. Without it a failure would show
    // the struct as raw bytes.
    friend void PrintTo(const TinyCase& c, std::ostream* os) { *os << c.situation; }
    QString text;
    bool doubleByte;
    // True in this table only for empty text or text made of a-z and 0-9. A false doubleByte is
    // not enough, as the capital letter and the half-width katakana show.
    bool acceptable;
};

class TinyStringRule : public testing::TestWithParam<TinyCase>
{
};

TEST_P(TinyStringRule, DecidesLikeTheCp932Text)
{
    EXPECT_EQ(IncludeDByteText(GetParam().text), GetParam().doubleByte);
    EXPECT_EQ(checkTinyString(GetParam().text), GetParam().acceptable);
}

INSTANTIATE_TEST_SUITE_P(Cases, TinyStringRule,
    testing::Values(TinyCase { "empty passes", QString(), false, true },
        TinyCase { "small letters and digits", QStringLiteral("abc1"), false, true },
        TinyCase {
            "the whole alphabet", QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"), false, true },
        TinyCase { "capital letter", QStringLiteral("ABC"), false, false },
        TinyCase { "sign", QStringLiteral("ab-c"), false, false },
        TinyCase { "inner space", QStringLiteral("ab c"), false, false },
        TinyCase { "full-width letters", QStringLiteral("ａｂｃ"), true, false },
        TinyCase { "Japanese after ASCII", QStringLiteral("abcあ"), true, false },
        // Half-width katakana is one byte in CP932: not double-byte, but not in the alphabet.
        TinyCase { "half-width katakana", QStringLiteral("ｱｲ"), false, false },
        // No CP932 form at all: never taken for half-width.
        TinyCase { "emoji", QStringLiteral("ab😀"), true, false },
        TinyCase { "accented letter", QStringLiteral("é"), true, false }),
    [](const testing::TestParamInfo<TinyCase>& info) {
        // GoogleTest accepts only ASCII letters, digits and underscores in a parameter name, so
        // "full-width letters" becomes full_width_letters. Two situations that differ only in
        // punctuation would get the same name, which GoogleTest rejects.
        std::string name = info.param.situation;
        for (char& c : name) {
            // The cast matters because std::isalnum is undefined for a negative char value.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

// --- Counting like CP932: byte lengths, character cuts, plain trim ---

TEST(Cp932Counting, ByteLengthCountsDoubleByteCharactersTwice)
{
    EXPECT_EQ(cp932ByteLength(QStringLiteral("http://")), 7);
    EXPECT_EQ(cp932ByteLength(QStringLiteral("あいう")), 6);
    // Three QChars like the hiragana above, yet half the bytes, so the length cannot be derived
    // from the QChar count.
    EXPECT_EQ(cp932ByteLength(QStringLiteral("ｱｲｳ")), 3);
    EXPECT_EQ(cp932ByteLength(QStringLiteral("①")), 2);
    // A surrogate pair is one character; without a CP932 form it counts like a double-byte one.
    EXPECT_EQ(cp932ByteLength(QStringLiteral("😀")), 2);
    // The memo box's 200 bytes hold 100 double-byte characters.
    EXPECT_EQ(cp932ByteLength(repeated(QStringLiteral("あ"), 100)), memoMaxBytes);
}

TEST(Cp932Counting, CutTakesWholeCharacters)
{
    // Seven characters four times make 28, cut to 25, so a cut at 20 really drops something. They
    // are one QChar apiece, which is why QString::left can supply the expected value here.
    const QString japanese25 = repeated(QStringLiteral("日本語テキスト"), 4).left(25);
    EXPECT_EQ(leftCharacters(japanese25, 20), japanese25.left(20));
    EXPECT_EQ(leftCharacters(QStringLiteral("ab"), 20), QStringLiteral("ab"));
    // The emoji is two QChars, so the two characters kept are three QChars long. QString::left(2)
    // would end between the surrogates.
    EXPECT_EQ(leftCharacters(QStringLiteral("a😀b"), 2), QStringLiteral("a😀"));
    EXPECT_EQ(leftCharacters(QStringLiteral("😀😀😀"), 1), QStringLiteral("😀"));
    EXPECT_EQ(leftCharacters(QString(), 5), QString());
}

// --- The local checks before the server is contacted ---

struct CheckCase
{
    const char* situation;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.situation; }
    ShortenForm form;
    // A view owns nothing, so the text behind it must outlive the case.
    QStringView message; // empty: all checks pass
    // Compared only for a refusal; for a passing case the value is not read.
    InputFocus focus;
    // The expected text of the short-string box after the trim. No value means the checks stopped
    // before the trim, while an empty QString means the box was trimmed to nothing.
    std::optional<QString> tinyStringBox;
};

class LocalChecks : public testing::TestWithParam<CheckCase>
{
};

TEST_P(LocalChecks, StopAtTheFirstFailureInOrder)
{
    const CheckCase& c = GetParam();
    const LocalCheck result = checkShortenForm(c.form);
    if (c.message.isEmpty()) {
        // The streamed text is evaluated only when the assertion fails, so the refusal is not
        // dereferenced on a pass.
        ASSERT_TRUE(result.passed()) << result.refusal->message.toStdString();
    } else {
        // ASSERT ends the test here if nothing was refused, because the next two lines dereference
        // the refusal.
        ASSERT_FALSE(result.passed());
        EXPECT_EQ(result.refusal->message, c.message.toString());
        EXPECT_EQ(result.refusal->focus, c.focus);
    }
    // Checked for passes and refusals alike, since a refused short string still comes back
    // trimmed: " ab-c " gives "ab-c".
    EXPECT_EQ(result.tinyStringBox, c.tinyStringBox);
}

// Contains http and so passes the URL check, which lets the cases using it test the server
// selection or the short string alone.
const QString url = QStringLiteral("http://example.com/item");

// The form is filled in the order server count, selected index, URL, short string. The first case
// is wrong in all four, so only the order of the checks can lead to noServer. Two servers allow
// the indexes 0 and 1, hence 2 is past the list. Test names use the index, such as case0, so a
// case put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, LocalChecks,
    testing::Values(CheckCase { "no server comes before every other check",
                        { 0, -1, QStringLiteral("nourl"), QStringLiteral("ABC") }, msg::noServer,
                        InputFocus::Unchanged, std::nullopt },
        CheckCase { "servers but none selected", { 2, -1, url, {} }, msg::notSelected, InputFocus::Unchanged,
            std::nullopt },
        CheckCase { "selection past the list", { 2, 2, url, {} }, msg::notSelected, InputFocus::Unchanged,
            std::nullopt },
        // The box is trimmed only once the URL passed.
        CheckCase { "URL without http", { 1, 0, QStringLiteral("example.com"), QStringLiteral(" abc ") },
            msg::noOrgUrl, InputFocus::OrgUrl, std::nullopt },
        CheckCase { "http is looked for case-sensitively",
            { 1, 0, QStringLiteral("HTTP://EXAMPLE.COM/"), {} }, msg::noOrgUrl, InputFocus::OrgUrl,
            std::nullopt },
        CheckCase { "http anywhere passes; the server judges the URL", { 1, 0, QStringLiteral("xhttp"), {} },
            {}, InputFocus::Unchanged, QString() },
        CheckCase { "short string trimmed in the box", { 1, 0, url, QStringLiteral("  abc1  ") }, {},
            InputFocus::Unchanged, QStringLiteral("abc1") },
        CheckCase { "blank short string means a random one", { 1, 0, url, QStringLiteral(" \t ") }, {},
            InputFocus::Unchanged, QString() },
        CheckCase { "capital letters refused", { 1, 0, url, QStringLiteral("ABC") }, msg::badTinyString,
            InputFocus::TinyString, QStringLiteral("ABC") },
        CheckCase { "sign refused after the trim", { 1, 0, url, QStringLiteral(" ab-c ") },
            msg::badTinyString, InputFocus::TinyString, QStringLiteral("ab-c") },
        CheckCase { "full-width character refused", { 1, 0, url, QStringLiteral("ａｂｃ") },
            msg::badTinyString, InputFocus::TinyString, QStringLiteral("ａｂｃ") }),
    [](const testing::TestParamInfo<CheckCase>& info) { return "case" + std::to_string(info.index); });

// --- The request body ---

const std::string unselected = "%E6%9C%AA%E9%81%B8%E6%8A%9E"; // "未選択" in UTF-8

TEST(ShortenBody, FieldsInOrderWithTheirEncodings)
{
    // URL in CP932 (テ = 83 65 keeps its letter byte), category and memo in UTF-8.
    const ShortenFields fields { QStringLiteral("http://例.jp/テスト?q=1&r=2"), QStringLiteral("abc1"),
        QStringLiteral("未選択"), QStringLiteral("本 <a&\"b>") };
    // 例 is 97 E1 in CP932 and both bytes are escaped, while ス is 83 58 and its second byte appears
    // as X. The URL's own & must become %26, or r=2 would be read as another form field.
    EXPECT_EQ(shortenBody(fields),
        "orgurl=http%3A%2F%2F%97%E1.jp%2F%83e%83X%83g%3Fq%3D1%26r%3D2&tinystring=abc1&cate=" + unselected
            + "&memo=%E6%9C%AC+%3Ca%26%22b%3E");
}

TEST(ShortenBody, EmptyShortStringLeavesItsFieldOut)
{
    const ShortenFields fields { QStringLiteral("http://a/"), QString(), QStringLiteral("未選択"),
        QString() };
    // An empty short string drops tinystring= altogether, whereas an empty memo still sends memo=
    // with nothing after it.
    EXPECT_EQ(shortenBody(fields), "orgurl=http%3A%2F%2Fa%2F&cate=" + unselected + "&memo=");
}

TEST(ShortenBody, UrlGoesAsTypedNotTrimmed)
{
    const ShortenFields fields { QStringLiteral(" http://a/ "), QString(), QString(), QString() };
    // Form encoding writes a space as +, so both blanks show in the body. In contrast, shortenPost
    // trims the server address and storedLineBytes trims the URL for its count.
    EXPECT_EQ(shortenBody(fields), "orgurl=+http%3A%2F%2Fa%2F+&cate=&memo=");
}

TEST(ShortenBody, LongMemoAndCategoryAreCutInCharacters)
{
    const ShortenFields fields { QStringLiteral("http://a/"), QString(), repeated(QStringLiteral("あ"), 25),
        repeated(QStringLiteral("あ"), 150) };
    // The limits are 20 characters for the category and 100 for the memo, not bytes: the 20
    // characters kept are already 60 bytes in UTF-8.
    EXPECT_EQ(shortenBody(fields),
        "orgurl=http%3A%2F%2Fa%2F&cate=" + repeatedBytes("%E3%81%82", 20)
            + "&memo=" + repeatedBytes("%E3%81%82", 100));
}

TEST(ShortenBody, CutValuesAreNotTrimmedAndBlankOnesNotCut)
{
    const ShortenFields spaced { QStringLiteral("http://a/"), QString(), QStringLiteral(" c "),
        QStringLiteral(" ") + repeated(QStringLiteral("x"), 120) };
    // The memo has 121 characters. Its leading space counts towards the 100, which leaves room for
    // 99 of the x.
    EXPECT_EQ(shortenBody(spaced), "orgurl=http%3A%2F%2Fa%2F&cate=+c+&memo=+" + repeatedBytes("x", 99));

    const ShortenFields blank { QStringLiteral("http://a/"), QString(), QString(),
        repeated(QStringLiteral(" "), 120) };
    // A memo of nothing but spaces is exempt from the limit of 100, so all 120 are sent.
    EXPECT_EQ(shortenBody(blank), "orgurl=http%3A%2F%2Fa%2F&cate=&memo=" + repeatedBytes("+", 120));
}

TEST(ShortenBody, MemoKeepsCharactersCp932LacksAndCutsThemWhole)
{
    const ShortenFields fields { QStringLiteral("http://a/"), QString(), QString(), QStringLiteral("😀") };
    EXPECT_EQ(shortenBody(fields), "orgurl=http%3A%2F%2Fa%2F&cate=&memo=%F0%9F%98%80");

    const ShortenFields many { QStringLiteral("http://a/"), QString(), QString(),
        repeated(QStringLiteral("😀"), 101) };
    // 101 emoji are 202 QChars, of which 200 stay. A limit counted in QChars would keep only 50
    // emoji.
    EXPECT_EQ(shortenBody(many), "orgurl=http%3A%2F%2Fa%2F&cate=&memo=" + repeatedBytes("%F0%9F%98%80", 100));
}

TEST(ShortenBody, UrlThatCp932CannotWriteIsNotPosted)
{
    // A stand-in such as "?" would make a different, valid URL.
    const ShortenFields fields { QStringLiteral("http://a/😀"), QString(), QString(), QString() };
    EXPECT_EQ(shortenBody(fields), std::nullopt);
    // The missing body has to carry through, so that the caller gets no post to send.
    EXPECT_EQ(shortenPost(QStringLiteral("http://h/"), fields), std::nullopt);
}

TEST(ShortenBody, FromCp932BytesOfAFileLine)
{
    // The bytes 83 65 give %83e, just as テ does when it starts as text. A hex escape in a literal
    // runs on while hex digits follow, so text added after \x65 may need a literal of its own.
    EXPECT_EQ(shortenBodyFromBytes("http://a/\x83\x65", {}, QStringLiteral("本"), QStringLiteral("m")),
        "orgurl=http%3A%2F%2Fa%2F%83e&cate=%E6%9C%AC&memo=m");
}

// The line the server would store must fit in one piece of its reads, 8,191 bytes: the URL
// with 26 bytes of tabs, timestamp, count and line feed, the short string and the escaped
// memo and category as they are posted.
TEST(StoredLine, CountsTheLineTheServerWouldStore)
{
    const QString base = QStringLiteral("http://example.com/");
    // The base is 19 characters, so 8,145 letters bring it to 8,164. One byte of short string and
    // the fixed 26 make that 8,191.
    const QString longest = base + QString(8164 - base.size(), QChar(u'a'));
    struct Case
    {
        const char* situation;
        ShortenFields fields;
        qsizetype bytes;
    };
    // A drawn string counts as 8 bytes: 8164 + 26 + 8 = 8198. "<&>" escapes to 4 + 5 + 4 = 13
    // bytes, and the two quotes with x to 6 + 6 + 1 = 13. In the last case 30 quotes are cut to 20
    // and only then escaped to 6 bytes apiece; cutting after the escape would give a different
    // sum.
    for (const Case& c : std::vector<Case> {
             { "a line of exactly the piece", { longest, QStringLiteral("l"), {}, {} }, 8191 },
             { "one byte more", { longest + u'a', QStringLiteral("l"), {}, {} }, 8192 },
             { "blanks around the URL are trimmed as by the server",
                 { QStringLiteral("  ") + longest + u'\n', QStringLiteral("l"), {}, {} }, 8191 },
             { "a drawn string counts at its longest", { longest, {}, {}, {} }, 8198 },
             { "memo and category escaped",
                 { QStringLiteral("http://a/"), QStringLiteral("l"), QStringLiteral("<&>"),
                     QStringLiteral("\"'x") },
                 9 + 1 + 26 + 13 + 13 },
             { "memo and category cut first, in characters",
                 { QStringLiteral("http://a/"), QStringLiteral("l"), QString(30, QChar(u'"')),
                     QString(150, QChar(u'あ')) },
                 9 + 1 + 26 + 20 * 6 + 100 * 3 },
         }) {
        // EXPECT carries on after a failure, so the situation is printed to tell which case it
        // was.
        EXPECT_EQ(storedLineBytes(c.fields), c.bytes) << c.situation;
    }
}

TEST(ShortenPost, AddressesShortenPhpWithItsHeaders)
{
    // The blanks and the line end around the address must go before shorten.php is appended, or
    // they would end up inside the URL.
    const std::optional<ShortenPost> post = shortenPost(
        QStringLiteral(" http://127.0.0.1:8080/s/ \r\n"), { QStringLiteral("http://a/"), {}, {}, {} });
    ASSERT_TRUE(post);
    EXPECT_EQ(post->url, QStringLiteral("http://127.0.0.1:8080/s/shorten.php"));
    EXPECT_EQ(post->referer, post->url);
    EXPECT_EQ(post->contentType, QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    EXPECT_EQ(post->body, "orgurl=http%3A%2F%2Fa%2F&cate=&memo=");
}

// --- Reading shorten.php's answer ---

struct AnswerCase
{
    const char* situation;
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.situation; }
    std::string answer;
    // UsedString is kept apart from Error because it has its own message; the other failures here
    // share shortenError.
    AnswerKind kind;
    QString shortUrl;
    // Empty for a short URL, where answerMessage has nothing to report.
    QStringView message;
};

class ShortenAnswers : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(ShortenAnswers, GiveTheShortUrlOrTheMessage)
{
    const ShortenAnswer answer = readShortenAnswer(GetParam().answer);
    EXPECT_EQ(answer.kind, GetParam().kind);
    EXPECT_EQ(answer.shortUrl, GetParam().shortUrl);
    EXPECT_EQ(answerMessage(answer), GetParam().message.toString());
}

// Opens with a paragraph that is no URL, so the reader has to get past <p>shorten</p> to the one
// starting with http. In the refusals no such paragraph follows, and nothing in this head may be
// taken for a short URL.
const std::string pageHead
    = "<p>shorten</p>\n<form method=\"post\" action=\"shorten.php\">url:<input name=\"orgurl\">"
      "<input type=\"submit\" value=\"shorten\"></form>\n";

INSTANTIATE_TEST_SUITE_P(Cases, ShortenAnswers,
    testing::Values(AnswerCase { "page with the short URL",
                        pageHead + "<p>http://127.0.0.1:8080/s/abc1</p>\n<a href=\"logout.php\">",
                        AnswerKind::ShortUrl, QStringLiteral("http://127.0.0.1:8080/s/abc1"), {} },
        AnswerCase { "https short URL", "<p>https://h/x</p>", AnswerKind::ShortUrl,
            QStringLiteral("https://h/x"), {} },
        AnswerCase { "short URL up to the end", "<p>http://h/y", AnswerKind::ShortUrl,
            QStringLiteral("http://h/y"), {} },
        AnswerCase { "used string", "<span style=\"color: #ff0000;\">used string</span>\n" + pageHead,
            AnswerKind::UsedString, {}, msg::usedString },
        AnswerCase { "bad url", "<span style=\"color: #ff0000;\">bad url</span>\n" + pageHead,
            AnswerKind::Error, {}, msg::shortenError },
        AnswerCase { "bad string", "<span style=\"color: #ff0000;\">bad string</span>\n" + pageHead,
            AnswerKind::Error, {}, msg::shortenError },
        AnswerCase { "login page instead", "<p>login</p><form method=\"post\" action=\"login.php\">",
            AnswerKind::Error, {}, msg::shortenError },
        AnswerCase { "empty answer", "", AnswerKind::Error, {}, msg::shortenError }),
    [](const testing::TestParamInfo<AnswerCase>& info) { return "case" + std::to_string(info.index); });

} // namespace
