// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/codepage.h"
#include "platform/text/text_helpers.h"
#include "registry/server_rules.h"

#include <QString>

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// Tests the registry rules for the server list by calling them directly and comparing what they
// return, with no window or file involved. Small builders supply a filled-in server entry and a
// registration input that passes, and each test changes just the part it is about. The tests cover
// the row order after a move, the CSV bytes of an export, the order in which registration checks
// refuse input, the form in which typed values are stored, and the HTTPS form of a URL. Rules with
// many variants run from case tables whose description is printed on failure.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
// GoogleTest finds a PrintTo through argument-dependent lookup, so the one above must be in the
// namespace of QString itself. In the unnamed namespace below it would not be found for QString
// values.
QT_END_NAMESPACE

namespace {

using registry::InputBox;
using registry::RegistrationInput;
using registry::RowMove;

// --- Moving a row ---------------------------------------------------------------------------

// The order of names after moving the one at index: the rule applied to a list of names.
std::string orderAfterMove(const std::string& names, int index, RowMove move)
{
    // The index must name an existing row, because the character there is read before anything is
    // removed.
    std::string order = names;
    const char moved = order[static_cast<std::size_t>(index)];
    order.erase(static_cast<std::size_t>(index), 1);
    // The count passed in is the one before the row was taken out, while the result is an index
    // into the list without that row. For "ABC" with index 0 and Up, the rest is "BC" and the
    // target must be 2, one past its last element, which gives "BCA".
    const int target = registry::positionAfterMove(index, static_cast<int>(names.size()), move);
    order.insert(order.begin() + target, moved);
    return order;
}

struct MoveCase
{
    // Without this printer GoogleTest would show a failing parameter as raw bytes. As a friend
    // defined in the struct it is found by argument-dependent lookup.
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    std::string names;
    int index;
    RowMove move;
    std::string expected;
};

class RowMoveTest : public testing::TestWithParam<MoveCase>
{
};

TEST_P(RowMoveTest, RowLandsWhereTheCopyWasInserted)
{
    const MoveCase& c = GetParam();
    EXPECT_EQ(orderAfterMove(c.names, c.index, c.move), c.expected) << c.situation;
}

// The two ends behave differently: Up from the first row wraps to the end, but Down from the last
// row leaves the order as it is. Lists of one and two rows are included because there the first
// and last positions meet or adjoin.
INSTANTIATE_TEST_SUITE_P(Moves, RowMoveTest,
    testing::Values(MoveCase { "up from the middle", "ABC", 1, RowMove::Up, "BAC" },
        MoveCase { "up from the last row", "ABC", 2, RowMove::Up, "ACB" },
        MoveCase { "up from the first row wraps to the end", "ABC", 0, RowMove::Up, "BCA" },
        MoveCase { "down from the first row", "ABC", 0, RowMove::Down, "BAC" },
        MoveCase { "down from the second-last row", "ABC", 1, RowMove::Down, "ACB" },
        MoveCase { "down from the last row stays last", "ABC", 2, RowMove::Down, "ABC" },
        MoveCase { "a single row up", "A", 0, RowMove::Up, "A" },
        MoveCase { "a single row down", "A", 0, RowMove::Down, "A" },
        MoveCase { "two rows, first up", "AB", 0, RowMove::Up, "BA" },
        MoveCase { "two rows, last down", "AB", 1, RowMove::Down, "AB" }));

// --- CSV export -----------------------------------------------------------------------------

ServerEntry entry(const QString& name, const QString& url)
{
    // Both passwords contain the word "secret" and no other value here does, so an export test can
    // search for that word to find a leaked password. The quote in the user name makes each
    // exported row exercise the doubling of quotes.
    return ServerEntry { name, url, QStringLiteral("auth-secret"), QStringLiteral("ftp.example.jp"),
        QStringLiteral("user\"x"), QStringLiteral("ftp-secret"), QStringLiteral("/public_html/s/") };
}

std::vector<std::string> linesOf(const std::string& bytes)
{
    // Splits exported bytes into lines without their CR LF. "a\r\nb\r\n" gives "a" and "b" and no
    // empty line after them. A CR LF inside a quoted value would be taken for a line end, so
    // callers must use values without one.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        // Leaving the loop here is necessary: npos + 2 wraps round to 1, and the search would
        // start over from there again and again.
        if (end == std::string::npos)
            break;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(ServerListExport, EmptyListGivesNoBytes)
{
    files::SaveResult error;
    // An empty list is a success with an empty string, which differs from no value at all, the
    // result of a refused export.
    const std::optional<std::string> bytes = registry::exportBytes({}, &error);
    ASSERT_TRUE(bytes.has_value()) << error.error.toStdString();
    EXPECT_TRUE(bytes->empty());
}

TEST(ServerListExport, NamesWithCommaAndQuoteReadBackAndPasswordsAreEmpty)
{
    // The names cover a comma, quotes inside Japanese text, and a plain word for comparison.
    const std::vector<ServerEntry> entries { entry(QStringLiteral("東京,大阪"),
                                                 QStringLiteral("http://a.example/s/")),
        entry(QStringLiteral("サーバー\"2\"号"), QStringLiteral("http://b.example/")),
        entry(QStringLiteral("plain"), QStringLiteral("http://c.example/x/")) };
    files::SaveResult error;
    const std::optional<std::string> bytes = registry::exportBytes(entries, &error);
    ASSERT_TRUE(bytes.has_value()) << error.error.toStdString();

    const std::vector<std::string> lines = linesOf(*bytes);
    // Has to stop the test on a mismatch, since the loop uses the same index for the lines and the
    // entries.
    ASSERT_EQ(lines.size(), entries.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Fields are counted from 1. The line is split while still in CP932 and only the single
        // field is decoded; this works because the second byte of a CP932 character is 0x40 or
        // higher and cannot look like a comma or a quote.
        const auto field = [&](int n) {
            return codepage::fromCp932(text::CsvField(lines[i], n));
        };
        EXPECT_EQ(field(1), entries[i].name);
        EXPECT_EQ(field(2), entries[i].scriptUrl);
        // Qt treats a null and an empty QString as equal, so this accepts either. The column
        // itself stays in place, which keeps the FTP host at field 4.
        EXPECT_EQ(field(3), QString()) << "authentication password left out";
        EXPECT_EQ(field(4), entries[i].ftpHost);
        EXPECT_EQ(field(5), entries[i].ftpUser);
        EXPECT_EQ(field(6), QString()) << "FTP password left out";
        EXPECT_EQ(field(7), entries[i].ftpPath);
        // Looks through the whole raw line, so a password that ended up in some other column would
        // be noticed too.
        EXPECT_EQ(lines[i].find("secret"), std::string::npos) << lines[i];
    }
    // The Shift-JIS form, not UTF-8.
    EXPECT_NE(bytes->find(codepage::toCp932(QStringLiteral("東京")).bytes), std::string::npos);
}

// Other programs read the export: a quote before a comma is doubled and nothing else, none of the
// mark bytes that keep such a value whole in the program's own list file.
TEST(ServerListExport, IsPlainCsvWithoutMarkBytes)
{
    files::SaveResult error;
    const std::optional<std::string> bytes = registry::exportBytes(
        { entry(QStringLiteral("say \"hi\",then,"), QStringLiteral("http://a/")) }, &error);
    ASSERT_TRUE(bytes.has_value()) << error.error.toStdString();
    // The expected bytes are complete: seven quoted columns, with the two passwords as empty pairs
    // of quotes. The line end is in a separate ordinary literal because escapes such as \r are not
    // processed in a raw one.
    EXPECT_EQ(*bytes,
        R"("say ""hi"",then,","http://a/","","ftp.example.jp","user""x","","/public_html/s/")"
        "\r\n");
}

TEST(ServerListExport, ValueWithoutShiftJisFormIsRefused)
{
    files::SaveResult error;
    // The emoji cannot be written in CP932. The export as a whole then returns no value instead of
    // replacing the character, and the error text has to quote it so the user can find the entry.
    EXPECT_FALSE(registry::exportBytes({ entry(QStringLiteral("😀"), QStringLiteral("http://a/")) }, &error));
    EXPECT_FALSE(error.ok());
    EXPECT_TRUE(error.error.contains(QStringLiteral("😀"))) << error.error.toStdString();
}

// --- Registration checks --------------------------------------------------------------------

RegistrationInput complete()
{
    // An input that passes every check against kRows. Tests start from it and spoil single boxes,
    // so a new check must also be satisfied here, or unrelated tests will fail.
    RegistrationInput input;
    input.name = QStringLiteral("新サーバー");
    input.url = QStringLiteral("http://new.example/s/");
    input.authPassword = QStringLiteral("pass");
    input.ftpHost = QStringLiteral("ftp.new.example");
    input.ftpUser = QStringLiteral("user");
    input.ftpPassword = QStringLiteral("secret");
    input.ftpPath = QStringLiteral("/public_html/s");
    // Brings the four FTP boxes into the checks; the refusal cases for them depend on it.
    input.autoInstall = true;
    return input;
}

// The second row has a blank after its name and one before its URL. Duplicates of it are found
// only if the stored values are trimmed as well as the typed ones.
const std::vector<ServerEntry> kRows { entry(QStringLiteral("既存"), QStringLiteral("http://old.example/s/")),
    entry(QStringLiteral("Other "), QStringLiteral(" http://other.example/")) };

struct RefusalCase
{
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.situation; }
    const char* situation;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(RegistrationInput&);
    QString message;
    // The box that should receive the focus. It is empty for a name or URL already in use, where
    // the refusal points to no box.
    std::optional<InputBox> focus;
};

class RegistrationRefusalTest : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(RegistrationRefusalTest, FirstFailingCheckSpeaks)
{
    const RefusalCase& c = GetParam();
    RegistrationInput input = complete();
    c.change(input);
    // The last argument is the index of the row being edited. With -1 there is none, so the input
    // is compared with every row.
    const std::optional<registry::Refusal> refusal = registry::registrationRefusal(input, kRows, -1);
    // Must end the test when there is no refusal, because the lines below dereference it.
    ASSERT_TRUE(refusal.has_value()) << c.situation;
    EXPECT_EQ(refusal->message, c.message) << c.situation;
    EXPECT_EQ(refusal->focus, c.focus) << c.situation;
}

// Each case breaks one box and every box after it, so only the order decides which message shows.
INSTANTIATE_TEST_SUITE_P(Order, RegistrationRefusalTest,
    testing::Values(RefusalCase { "everything empty",
                        [](RegistrationInput& i) {
                            // Replacing the whole input also discards the autoInstall set by
                            // complete(), so it is switched on again. All the FTP checks could
                            // then object too, and the name must still come first.
                            i = RegistrationInput {};
                            i.autoInstall = true;
                        },
                        QStringLiteral("サーバー名を入力してください"), InputBox::Name },
        RefusalCase { "name of full-width blanks only",
            [](RegistrationInput& i) {
                // The full-width space U+3000 counts as a blank just like the ASCII one, so this
                // name is empty once trimmed.
                i.name = QStringLiteral("　 　");
                i.url.clear();
            },
            QStringLiteral("サーバー名を入力してください"), InputBox::Name },
        RefusalCase { "URL beginning with ftp",
            [](RegistrationInput& i) {
                // The box is filled, but the text contains no "http", and the message is the same
                // as for an empty URL.
                i.url = QStringLiteral("ftp://new.example/");
                i.authPassword.clear();
            },
            QStringLiteral("PHP設置URLを入力してください"), InputBox::Url },
        RefusalCase { "URL in capitals has no http",
            [](RegistrationInput& i) { i.url = QStringLiteral("HTTP://NEW.EXAMPLE/"); },
            QStringLiteral("PHP設置URLを入力してください"), InputBox::Url },
        RefusalCase { "password of blanks and control characters",
            [](RegistrationInput& i) {
                // For the password, tabs and line breaks are trimmed along with blanks, so nothing
                // remains.
                i.authPassword = QStringLiteral(" \t\r\n ");
                i.ftpHost.clear();
            },
            QStringLiteral("認証用パスワードを入力してください"), InputBox::AuthPassword },
        RefusalCase { "FTP host blank",
            [](RegistrationInput& i) {
                i.ftpHost = QStringLiteral("  ");
                i.ftpUser.clear();
                // This name is already in kRows, yet the FTP host is reported: the checks for
                // empty boxes come before the search for duplicates.
                i.name = QStringLiteral("既存");
            },
            QStringLiteral("FTPホスト名を入力してください"), InputBox::FtpHost },
        RefusalCase { "FTP user empty",
            [](RegistrationInput& i) {
                i.ftpUser.clear();
                i.ftpPassword.clear();
            },
            QStringLiteral("FTPユーザー名を入力してください"), InputBox::FtpUser },
        RefusalCase { "FTP password empty",
            [](RegistrationInput& i) {
                i.ftpPassword.clear();
                i.ftpPath.clear();
            },
            QStringLiteral("FTPパスワードを入力してください"), InputBox::FtpPassword },
        RefusalCase { "FTP path empty, name in use",
            [](RegistrationInput& i) {
                i.ftpPath = QStringLiteral("\t");
                i.name = QStringLiteral("既存");
            },
            QStringLiteral("FTP転送先PATHを入力してください"), InputBox::FtpPath },
        RefusalCase { "name in use, blanks around both",
            [](RegistrationInput& i) {
                // The typed name has a full-width blank in front and the stored one an ASCII blank
                // behind; both trim to "Other", which is also what the message shows. The URL
                // belongs to the first row, so this case also fixes that the name is compared
                // before the URL.
                i.name = QStringLiteral("　Other");
                i.url = QStringLiteral("http://old.example/s/");
            },
            QStringLiteral("サーバー名[Other]は既に使用されています."), std::nullopt },
        RefusalCase { "URL in use, blanks around both",
            [](RegistrationInput& i) { i.url = QStringLiteral("http://other.example/ \t"); },
            QStringLiteral("PHP設置URL[http://other.example/]は既に使用されています."), std::nullopt }));

TEST(RegistrationChecks, CompleteInputPasses)
{
    EXPECT_FALSE(registry::registrationRefusal(complete(), kRows, -1).has_value());
}

TEST(RegistrationChecks, FtpBoxesMatterOnlyWithAutoInstall)
{
    RegistrationInput input = complete();
    input.ftpHost.clear();
    input.ftpUser.clear();
    input.ftpPassword.clear();
    input.ftpPath.clear();
    // The same four empty boxes would be refused with this switched on.
    input.autoInstall = false;
    EXPECT_FALSE(registry::registrationRefusal(input, kRows, -1).has_value());
}

TEST(RegistrationChecks, HttpAnywhereInTheUrlPasses)
{
    RegistrationInput input = complete();
    // The check only looks for lower-case "http" somewhere in the text. This address without a
    // scheme therefore passes, whereas the one in capitals in the table above is refused.
    input.url = QStringLiteral("www.example.jp/http/");
    EXPECT_FALSE(registry::registrationRefusal(input, kRows, -1).has_value());
}

TEST(RegistrationChecks, NamesDifferingInCaseOrWidthAreDifferent)
{
    // Names are compared exactly after trimming. "other" and the full-width spelling do not match
    // the stored "Other", and "既存2" shows that a shared beginning is not a match either.
    for (const QString& name :
        { QStringLiteral("other"), QStringLiteral("Ｏｔｈｅｒ"), QStringLiteral("既存2") }) {
        RegistrationInput input = complete();
        input.name = name;
        EXPECT_FALSE(registry::registrationRefusal(input, kRows, -1).has_value()) << name.toStdString();
    }
}

TEST(RegistrationChecks, EditedRowIsSkippedOthersAreNot)
{
    // Saving a row unchanged would collide with its own name and URL if row 0 were not left out of
    // the comparison.
    RegistrationInput same = complete();
    same.name = kRows[0].name;
    same.url = kRows[0].scriptUrl;
    EXPECT_FALSE(registry::registrationRefusal(same, kRows, 0).has_value()) << "saving unchanged";

    // Keeps the URL of row 0 and takes the name of row 1. Only the edited row is exempt, so the
    // name is refused while the URL is not.
    RegistrationInput taken = same;
    taken.name = QStringLiteral("Other");
    const std::optional<registry::Refusal> refusal = registry::registrationRefusal(taken, kRows, 0);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, QStringLiteral("サーバー名[Other]は既に使用されています."));
}

// --- What is checked and stored -------------------------------------------------------------

TEST(StoredServer, ValuesAreTrimmedAndIndexPhpIsTakenOut)
{
    RegistrationInput input;
    input.name = QStringLiteral("　 名前\t ");
    input.url = QStringLiteral(" http://a.example/s/index.php\t");
    // Only the ends are trimmed; the blank inside the password is part of it and must survive.
    input.authPassword = QStringLiteral("  pa ss \r\n");
    input.ftpHost = QStringLiteral(" ftp.a.example ");
    input.ftpUser = QStringLiteral("\tuser ");
    input.ftpPassword = QStringLiteral(" ftp pass ");
    input.ftpPath = QStringLiteral(" /public_html/s ");

    EXPECT_EQ(registry::urlToCheck(input), QStringLiteral("http://a.example/s/"));
    const ServerEntry stored = registry::entryToStore(input);
    // Only blanks go from the name; the tab stays, as the duplicate check sees it.
    EXPECT_EQ(stored,
        (ServerEntry { QStringLiteral("名前\t"), QStringLiteral("http://a.example/s/"),
            QStringLiteral("pa ss"), QStringLiteral("ftp.a.example"), QStringLiteral("user"),
            QStringLiteral("ftp pass"), QStringLiteral("/public_html/s") }));
}

// Every request appends a script name to the stored URL, and the check runs on that same URL.
TEST(StoredServer, UrlGetsItsClosingSlashAndLosesEveryIndexPhp)
{
    const struct
    {
        const char* situation;
        QString typed;
        QString used;
    } cases[] = {
        { "no closing slash", QStringLiteral(" http://a.example/s\t"),
            QStringLiteral("http://a.example/s/") },
        { "host alone", QStringLiteral("http://a.example"), QStringLiteral("http://a.example/") },
        { "closing slash kept", QStringLiteral("http://a.example/s/"),
            QStringLiteral("http://a.example/s/") },
        { "index.php at the end", QStringLiteral("http://a.example/s/index.php"),
            QStringLiteral("http://a.example/s/") },
        { "every index.php", QStringLiteral("http://a.example/index.php/index.php"),
            QStringLiteral("http://a.example//") },
    };
    for (const auto& c : cases) {
        RegistrationInput input = complete();
        input.url = c.typed;
        EXPECT_EQ(registry::entryToStore(input).scriptUrl, c.used) << c.situation;
        EXPECT_EQ(registry::urlToCheck(input), c.used) << c.situation;
    }
}

// A URL typed without its "/" names the same folder as a stored one with it, and the reverse.
TEST(RegistrationChecks, UrlInUseIsFoundWithOrWithoutTheClosingSlash)
{
    // The names "a" and "b" differ from the one in complete(), so the name check passes and the
    // URL comparison is reached. One URL is stored with its closing slash and the other without.
    std::vector<ServerEntry> rows(2);
    rows[0].name = QStringLiteral("a");
    rows[0].scriptUrl = QStringLiteral("http://a.example/s/");
    rows[1].name = QStringLiteral("b");
    rows[1].scriptUrl = QStringLiteral("http://b.example/old");
    const struct
    {
        QString typed;
        QString message;
    } cases[] = {
        { QStringLiteral("http://a.example/s"),
            QStringLiteral("PHP設置URL[http://a.example/s/]は既に使用されています.") },
        { QStringLiteral("http://b.example/old/"),
            QStringLiteral("PHP設置URL[http://b.example/old/]は既に使用されています.") },
    };
    for (const auto& c : cases) {
        RegistrationInput input = complete();
        input.url = c.typed;
        const std::optional<registry::Refusal> refusal = registry::registrationRefusal(input, rows, -1);
        ASSERT_TRUE(refusal.has_value()) << c.typed.toStdString();
        EXPECT_EQ(refusal->message, c.message);
    }
}

// An edited server whose passwords could not be read: an empty box keeps the stored text, a typed
// password replaces it.
TEST(StoredServer, AnEditKeepsUnreadPasswordsOnlyWhereTheBoxStaysEmpty)
{
    // Only the sealed texts are set and the plain passwords stay empty, which is how an entry with
    // unread passwords looks here.
    ServerEntry edited;
    edited.sealedAuthPassword = QStringLiteral("LTSEC1:auth");
    edited.sealedFtpPassword = QStringLiteral("LTSEC1:ftp");
    ServerEntry typed;
    typed.authPassword = QStringLiteral("new");
    // The two passwords are decided separately. The typed authentication password clears its old
    // sealed text, while the empty FTP box carries the sealed text over and leaves the plain
    // password empty.
    const ServerEntry kept = registry::keepUnreadPasswords(typed, edited);
    EXPECT_EQ(kept.authPassword, QStringLiteral("new"));
    EXPECT_EQ(kept.sealedAuthPassword, QString());
    EXPECT_EQ(kept.ftpPassword, QString());
    EXPECT_EQ(kept.sealedFtpPassword, QStringLiteral("LTSEC1:ftp"));
}

TEST(InstallerFolder, SlashIsAppendedOnlyWhenMissing)
{
    // Blanks around the path are removed before the slash is considered. Nothing is added in
    // front, so the relative "www" becomes "www/".
    EXPECT_EQ(registry::installFolder(QStringLiteral(" /public_html/s ")), QStringLiteral("/public_html/s/"));
    EXPECT_EQ(registry::installFolder(QStringLiteral("/public_html/s/")), QStringLiteral("/public_html/s/"));
    EXPECT_EQ(registry::installFolder(QStringLiteral("www")), QStringLiteral("www/"));
}

// --- the HTTPS variant the server check tries -------------------------------------------------

struct HttpsCase
{
    const char* situation;
    const char* url;
    // An empty string here means that the URL has no HTTPS variant.
    const char* https;

    friend void PrintTo(const HttpsCase& c, std::ostream* os) { *os << c.situation; }
};

class HttpsVariant : public testing::TestWithParam<HttpsCase>
{
};

TEST_P(HttpsVariant, OfAnHttpUrlOnly)
{
    // The table holds narrow strings, some with Japanese text, so both sides are decoded as UTF-8
    // before comparing.
    EXPECT_EQ(registry::httpsVariant(QString::fromUtf8(GetParam().url)), QString::fromUtf8(GetParam().https))
        << GetParam().situation;
}

// Unlike the registration check, this rule accepts the scheme in capitals. The result is trimmed
// and starts with a lower-case "https", while the port 8080 and the path are carried over
// unchanged.
INSTANTIATE_TEST_SUITE_P(Urls, HttpsVariant,
    testing::Values(HttpsCase { "plain http", "http://example.jp/s/", "https://example.jp/s/" },
        HttpsCase { "upper-case scheme, blanks around", " HTTP://example.jp:8080/短縮/ ",
            "https://example.jp:8080/短縮/" },
        HttpsCase { "already https", "https://example.jp/s/", "" },
        HttpsCase { "not a web address", "ftp://example.jp/", "" }, HttpsCase { "empty", "", "" }));

} // namespace
