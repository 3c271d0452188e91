// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/files/server_list.h"
#include "platform/codepage.h"
#include "platform/secret.h"
#include "platform/text/text_helpers.h"
#include "tests/core/files/files_test_support.h"

#include <random>

namespace {

using files::kServerBackupPath;
using files::kServerListPath;

// Checks how the server list and its backup are written, read back and refused, at the level of
// exact bytes. The quoting tests pass the output of files::quoteField to text::CsvField, so the
// writer is measured against the reader. The list tests put bytes in the work folder or save
// entries there, then load them again or look at the raw file, which shows faults that a matching
// pair of writer and reader would hide. A refused save must leave the list as it was, so those
// tests put known content in place first. The last suite covers the selector's position after the
// list has been rebuilt.
const QString listPath = QString::fromUtf16(kServerListPath);
const QString backupPath = QString::fromUtf16(kServerBackupPath);

// Both passwords come from one argument but differ: "pass" gives "pass-auth" and "pass-ftp", so
// two swapped password fields would make a comparison fail.
ServerEntry entry(const QString& name, const QString& user = QStringLiteral("user"),
    const QString& password = QStringLiteral("pass"))
{
    // The values are assigned by position, in the order of the seven fields of a line; a member
    // added to ServerEntry in between would shift them.
    return { name, QStringLiteral("http://example.test/s/"), password + QStringLiteral("-auth"),
        QStringLiteral("ftp.example.test"), user, password + QStringLiteral("-ftp"),
        QStringLiteral("/public_html/s") };
}

// Takes only the bytes of the conversion, so use it for text that CP932 can hold.
std::string cp932(const QString& text)
{
    return codepage::toCp932(text).bytes;
}

// --- the quoting, against the reader the rest of the program uses ---------------------------

struct QuoteCase
{
    // Also becomes the test's name further down, so two cases must not have the same text.
    const char* situation;
    // Bytes rather than a QString, because the quoting and the reader both work on the encoded
    // line.
    std::string value;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the type. Without it a
// failing case is shown as a dump of the object's memory.
void PrintTo(const QuoteCase& c, std::ostream* os)
{
    *os << c.situation;
}

// Empty, but needed: TEST_P takes the parameter type from its fixture class.
class QuoteFieldTest : public ::testing::TestWithParam<QuoteCase>
{
};

// Each value sits between two neighbours in a seven-field line, and at both ends of the line.
TEST_P(QuoteFieldTest, ValueReadsBackWholeAtEveryPlaceOfTheLine)
{
    const std::string value = GetParam().value;
    // Fields are counted from 1 here, as CsvField counts them.
    for (int place = 1; place <= 7; ++place) {
        std::string line;
        for (int n = 1; n <= 7; ++n) {
            if (n > 1)
                line += ',';
            // The neighbours are awkward too: field 2 holds n"2, with a quote inside and a comma
            // at its end. A reader that loses its step at the tested value then gets the fields
            // around it wrong as well.
            line += files::quoteField(n == place ? value : "n\"" + std::to_string(n) + ",");
        }
        EXPECT_EQ(text::CsvField(line, place), value) << "field " << place << " of " << line;
        for (int n = 1; n <= 7; ++n) {
            if (n != place) {
                EXPECT_EQ(text::CsvField(line, n), "n\"" + std::to_string(n) + ",") << line;
            }
        }
    }
}

// The cases turn on quotes and commas standing next to each other or at the ends of a value,
// because those two characters decide where the reader ends a field. Double-byte text is included
// because the second byte of a CP932 character can lie in the ASCII range: "ー" is 81 5B.
INSTANTIATE_TEST_SUITE_P(Values, QuoteFieldTest,
    ::testing::Values(QuoteCase { "ordinary", "abc" }, QuoteCase { "empty", "" },
        QuoteCase { "comma inside", "a,b" }, QuoteCase { "quote inside", "a\"b" },
        QuoteCase { "quote before comma", "a\",b" }, QuoteCase { "comma before quote", "a,\"b" },
        QuoteCase { "ends with comma", "a," }, QuoteCase { "only a comma", "," },
        QuoteCase { "starts with comma", ",a" }, QuoteCase { "ends with quote", "a\"" },
        QuoteCase { "starts with quote", "\"a" }, QuoteCase { "only quotes", "\"\"\"" },
        QuoteCase { "quote comma at the end", "a\"," }, QuoteCase { "quote comma quote", "\",\"" },
        QuoteCase { "blanks at both ends", "  a  " },
        QuoteCase { "double-byte text", cp932(QStringLiteral("サーバー①～")) }),
    [](const ::testing::TestParamInfo<QuoteCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "double-byte text"
        // becomes "double_byte_text". The cast is needed because std::isalnum is undefined for
        // negative char values.
        std::string name = info.param.situation;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The other quoting tests accept any form that reads back; this one fixes the written bytes, with
// inner quotes doubled and an empty value still written as a pair of quotes.
TEST(QuoteField, OrdinaryValuesKeepThePlainForm)
{
    EXPECT_EQ(files::quoteField("abc"), "\"abc\"");
    EXPECT_EQ(files::quoteField("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(files::quoteField("a,b"), "\"a,b\"");
    EXPECT_EQ(files::quoteField(""), "\"\"");
}

TEST(QuoteField, RandomValuesOfQuotesCommasAndBlanksReadBackWhole)
{
    // A fixed seed gives the same values on every run, so a failing round can be repeated.
    std::mt19937 random(20261221);
    // Seven characters, with the comma in twice so that it is drawn two times in seven. The last
    // two bytes are drawn separately, so a lead byte can land right before a quote or comma.
    const std::string alphabet = "\",, a\x82\xa0";
    for (int round = 0; round < 5000; ++round) {
        std::array<std::string, 3> values;
        for (std::string& value : values) {
            // Lengths run from 0 to 6, so empty values take part.
            const int length = static_cast<int>(random() % 7);
            for (int i = 0; i < length; ++i)
                value += alphabet[random() % alphabet.size()];
        }
        const std::string line = files::quoteField(values[0]) + "," + files::quoteField(values[1]) + ","
            + files::quoteField(values[2]);
        // ASSERT stops at the first wrong line; with EXPECT one fault could print up to 15000
        // failures. The array counts from 0 and CsvField from 1.
        for (int n = 0; n < 3; ++n)
            ASSERT_EQ(text::CsvField(line, n + 1), values[static_cast<std::size_t>(n)]) << line;
    }
}

// --- the server list file -------------------------------------------------------------------

class ServerListTest : public WorkFolder
{
};

TEST_F(ServerListTest, EntriesRoundTripThroughTheFile)
{
    // The default entry must come back as a row of empty fields and not vanish. The emoji stands
    // in a password because a name cannot hold one, as the unwritable cases below show.
    const std::vector<ServerEntry> entries {
        entry(QStringLiteral("名前, カンマ入り"), QStringLiteral("ユーザー\"引用符")),
        entry(QStringLiteral("quote\",comma"), QStringLiteral("user\","), QStringLiteral("pa\",ss")),
        entry(QStringLiteral("ends with comma,"), QStringLiteral("\"quoted\"")),
        ServerEntry {},
        entry(QStringLiteral("①～∥－￢"), QStringLiteral("   blanks   "), QStringLiteral("パスワード😀")),
    };
    ASSERT_TRUE(files::saveServerList(work(), entries).ok());

    const files::ServerListLoad loaded = files::loadServerList(work());
    EXPECT_TRUE(loaded.exists);
    EXPECT_TRUE(loaded.report.ok()) << loaded.report.message().toStdString();
    EXPECT_EQ(loaded.entries, entries);
}

TEST_F(ServerListTest, FileHasTheQuotedCp932FormWithProtectedPasswords)
{
    ASSERT_TRUE(files::saveServerList(
        work(), { entry(QStringLiteral("サーバー,1"), QStringLiteral("us\"er"), QStringLiteral("secret")) })
                    .ok());
    // Read as raw bytes, since a load would also accept a wrong form that the reader happens to
    // undo.
    const std::string bytes = readBytes(listPath);

    // Without two bytes, size() - 2 would wrap round to a huge position and substr would throw.
    ASSERT_GE(bytes.size(), 2U);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    const std::string line = bytes.substr(0, bytes.size() - 2);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // rfind from position 0 can match only at the start, so this is a prefix test. The prefix runs
    // up to the opening quote of the third field, whose content cannot be predicted.
    EXPECT_EQ(
        line.rfind("\"" + cp932(QStringLiteral("サーバー,1")) + "\",\"http://example.test/s/\",\"", 0), 0U)
        << line;
    EXPECT_NE(line.find(",\"ftp.example.test\",\"us\"\"er\",\""), std::string::npos) << line;
    // The comma, two quotes and the 14 characters of the path make 17.
    EXPECT_EQ(line.substr(line.size() - 17), ",\"/public_html/s\"");

    // The two password fields, counted from 1.
    for (int field : { 3, 6 }) {
        const QString stored = QString::fromStdString(text::CsvField(line, field));
        EXPECT_TRUE(secret::isProtected(stored)) << stored.toStdString();
    }
    // Both passwords, "secret-auth" and "secret-ftp", contain this word, so one search covers
    // them.
    EXPECT_EQ(bytes.find("secret"), std::string::npos) << "a password is in plain text: " << bytes;
}

// With no password to protect, the whole line is predictable and can be compared in full.
TEST_F(ServerListTest, EmptyPasswordsStayEmptyAndAnEmptyListIsAnEmptyFile)
{
    ServerEntry withoutPasswords = entry(QStringLiteral("a"));
    withoutPasswords.authPassword.clear();
    withoutPasswords.ftpPassword.clear();
    ASSERT_TRUE(files::saveServerList(work(), { withoutPasswords }).ok());
    EXPECT_EQ(readBytes(listPath),
        "\"a\",\"http://example.test/s/\",\"\",\"ftp.example.test\",\"user\",\"\",\"/public_html/s\"\r\n");

    // Saving no entries must leave nothing behind in the file, not even a line end.
    ASSERT_TRUE(files::saveServerList(work(), {}).ok());
    EXPECT_EQ(readBytes(listPath), "");
}

TEST_F(ServerListTest, PlainPasswordsOfAnOlderListLoadAndAreProtectedAtTheNextSave)
{
    // The passwords stand as they are, without a protected form, and the load has to take them
    // literally.
    writeBytes(listPath, "\"old\",\"http://h/\",\"plainauth\",\"ftp.h\",\"u\",\"plainftp\",\"/p\"\r\n");
    const files::ServerListLoad loaded = files::loadServerList(work());
    ASSERT_EQ(loaded.entries.size(), 1U);
    EXPECT_TRUE(loaded.report.ok());
    EXPECT_EQ(loaded.entries[0].authPassword, QStringLiteral("plainauth"));
    EXPECT_EQ(loaded.entries[0].ftpPassword, QStringLiteral("plainftp"));

    ASSERT_TRUE(files::saveServerList(work(), loaded.entries).ok());
    const std::string bytes = readBytes(listPath);
    EXPECT_EQ(bytes.find("plainauth"), std::string::npos);
    EXPECT_EQ(bytes.find("plainftp"), std::string::npos);
    // The same entries come back from the protected form, so the save changed how the passwords
    // are stored and not what they are.
    EXPECT_EQ(files::loadServerList(work()).entries, loaded.entries);
}

// Lines as other writers may have left them: every line gives an entry, missing fields are empty.
TEST_F(ServerListTest, LineEndsShortLinesAndEmptyLines)
{
    // Five rows with every kind of end: CR LF, an empty line, a bare LF, a bare CR, and a last row
    // without an end. The row "c" has eight fields, one more than an entry takes.
    writeBytes(listPath, "\"a\",\"u\"\r\n\r\n\"b\"\n\"c\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\"\r\"d\"");
    const files::ServerListLoad loaded = files::loadServerList(work());
    ASSERT_EQ(loaded.entries.size(), 5U);
    EXPECT_EQ(loaded.entries[0].name, QStringLiteral("a"));
    EXPECT_EQ(loaded.entries[0].scriptUrl, QStringLiteral("u"));
    EXPECT_EQ(loaded.entries[0].ftpPath, QString());
    // The empty line keeps its place as an empty entry, so the rows after it do not move up.
    EXPECT_EQ(loaded.entries[1], ServerEntry {});
    EXPECT_EQ(loaded.entries[2].name, QStringLiteral("b"));
    // The seventh field of the row c,1,2,3,4,5,6,7 is "6"; the eighth does not disturb it.
    EXPECT_EQ(loaded.entries[3].ftpPath, QStringLiteral("6"));
    EXPECT_EQ(loaded.entries[4].name, QStringLiteral("d"));
}

// --- the backup -----------------------------------------------------------------------------

TEST_F(ServerListTest, MissingListGivesNoEntriesAndLeavesTheBackupAlone)
{
    writeBytes(backupPath, "\"kept\"\r\n");
    const files::ServerListLoad loaded = files::loadServerList(work());
    // A missing list is told by this flag alone: it is no error, so the report stays ok.
    EXPECT_FALSE(loaded.exists);
    EXPECT_TRUE(loaded.entries.empty());
    EXPECT_TRUE(loaded.report.ok());
    EXPECT_EQ(readBytes(backupPath), "\"kept\"\r\n");
}

TEST_F(ServerListTest, LoadingANonEmptyListCopiesItToTheBackup)
{
    // The bare LF and the unended last line come out as CR LF below, so the backup is written line
    // by line rather than copied as bytes.
    writeBytes(listPath, "\"a\"\n\"b\"");
    files::loadServerList(work());
    EXPECT_EQ(readBytes(backupPath), "\"a\"\r\n\"b\"\r\n");

    writeBytes(listPath, "");
    files::loadServerList(work());
    EXPECT_EQ(readBytes(backupPath), "\"a\"\r\n\"b\"\r\n") << "an empty list must not replace the backup";
}

TEST_F(ServerListTest, DeletingEveryServerAndRestoringBringsBackThePreviousList)
{
    const std::vector<ServerEntry> before { entry(QStringLiteral("one")),
        entry(QStringLiteral("two,\"2\"")) };
    ASSERT_TRUE(files::saveServerList(work(), before).ok());
    // Saving a list with entries brings the backup up to date at once, without a load in between.
    EXPECT_EQ(readBytes(backupPath), readBytes(listPath));

    // The empty save must leave the backup alone, as it now holds the only copy of the deleted
    // rows. The load after it must do the same.
    ASSERT_TRUE(files::saveServerList(work(), {}).ok());
    EXPECT_EQ(readBytes(listPath), "");
    EXPECT_TRUE(files::loadServerList(work()).entries.empty());

    files::SaveResult error;
    ASSERT_TRUE(files::restoreServerBackup(work(), &error)) << error.error.toStdString();
    EXPECT_EQ(files::loadServerList(work()).entries, before);
}

TEST_F(ServerListTest, RestoreWithoutABackupDoesNothing)
{
    writeBytes(listPath, "\"a\"\r\n");
    // The second argument is optional; without it the caller learns only that nothing was
    // restored.
    EXPECT_FALSE(files::restoreServerBackup(work()));
    EXPECT_EQ(readBytes(listPath), "\"a\"\r\n");
}

// --- values that cannot be stored: nothing is written ---------------------------------------

struct UnwritableCase
{
    const char* situation;
    ServerEntry entry;
    // The refused characters, each once and in the order they are met: "a😀b😀" gives one emoji, and
    // "Crème" with the user "Œ" gives "èŒ".
    QString named;
};

void PrintTo(const UnwritableCase& c, std::ostream* os)
{
    *os << c.situation;
}

// WorkFolder already brings the GoogleTest base class, so only the parameter interface is added.
// TestWithParam would bring that base in a second time.
class UnwritableTest : public WorkFolder, public ::testing::WithParamInterface<UnwritableCase>
{
};

TEST_P(UnwritableTest, SaveNamesTheCharactersAndWritesNothing)
{
    // Known content in both files, so that any write to either would show.
    writeBytes(listPath, "\"before\"\r\n");
    writeBytes(backupPath, "\"backup\"\r\n");
    // The bad entry comes second, after one that could be written. A save that wrote row by row
    // would already have changed the file, and the message must name row 2.
    const files::SaveResult result
        = files::saveServerList(work(), { entry(QStringLiteral("fine")), GetParam().entry });

    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.unwritable, GetParam().named);
    // The same answer can be had for one entry without trying a save.
    EXPECT_EQ(files::unwritableCharacters(GetParam().entry), GetParam().named);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("次の文字はサーバーリストに保存できません: ")))
        << result.error.toStdString();
    // The message ends with the row, counted from 1, and the name as the user typed it, even when
    // the name itself holds the refused character.
    EXPECT_TRUE(result.error.endsWith(QStringLiteral("(2行目のサーバー「%1」)").arg(GetParam().entry.name)))
        << result.error.toStdString();
    EXPECT_EQ(readBytes(listPath), "\"before\"\r\n");
    EXPECT_EQ(readBytes(backupPath), "\"backup\"\r\n");
}

// The line break and the byte 0x02 show that a CP932 form is not enough: both have one and are
// still refused. A line break inside a value would also split its row.
INSTANTIATE_TEST_SUITE_P(Entries, UnwritableTest,
    ::testing::Values(
        UnwritableCase { "emoji in the name", entry(QStringLiteral("a😀b😀")), QStringLiteral("😀") },
        UnwritableCase { "latin letters without a CP932 form",
            entry(QStringLiteral("Crème"), QStringLiteral("Œ")), QStringLiteral("èŒ") },
        UnwritableCase { "line break in the path",
            ServerEntry { QStringLiteral("n"), {}, {}, {}, {}, {}, QStringLiteral("a\r\nb") },
            QStringLiteral("\r\n") },
        UnwritableCase { "mark byte in the host",
            ServerEntry { QStringLiteral("n"), {}, {}, QStringLiteral("h\x02"), {}, {}, {} },
            QStringLiteral("\x02") }),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) {
        std::string name = info.param.situation;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(ServerListTest, AnyCharacterOfAPasswordCanBeStored)
{
    // The same two characters are refused in a name or user. Passwords are stored in their
    // protected form, so the limits of CP932 do not reach them.
    const ServerEntry e = entry(QStringLiteral("n"), QStringLiteral("u"), QStringLiteral("😀Œ"));
    EXPECT_EQ(files::unwritableCharacters(e), QString());
    ASSERT_TRUE(files::saveServerList(work(), { e }).ok());
    EXPECT_EQ(files::loadServerList(work()).entries, std::vector<ServerEntry> { e });
}

TEST_F(ServerListTest, AKeyThatCannotBeMadeStopsTheSaveBeforeAnythingIsWritten)
{
    // A plain file cannot hold a folder, so "blocker/key" can never be created and no key can be
    // made.
    writeBytes(QStringLiteral("blocker"), "a file where the key folder should be");
    secret::setKeyFolder(path(QStringLiteral("blocker/key")));
    writeBytes(listPath, "\"before\"\r\n");

    // The entry has both passwords, so the save cannot do without a key.
    const files::SaveResult result = files::saveServerList(work(), { entry(QStringLiteral("n")) });
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(readBytes(listPath), "\"before\"\r\n");
}

// --- damaged files: load what can be read, say what could not -------------------------------

TEST_F(ServerListTest, DamagedLinesAreReportedAndTheRestLoads)
{
    std::string bytes = "\"good\",\"http://h/\"\r\n";
    bytes += std::string("\"bad\x81\",\"x\"\r\n"); // a lead byte without its trail byte
    // The length is given because the text would otherwise end at its zero byte: nine characters
    // with the quotes, then CR LF.
    bytes += std::string("\"bin\0ary\"\r\n", 11); // a zero byte
    bytes += "\"also good\"\r\n";
    writeBytes(listPath, bytes);
    writeBytes(backupPath, "\"older\"\r\n");

    const files::ServerListLoad loaded = files::loadServerList(work());
    // The damaged lines stay in the list as entries, so the good rows after them keep their
    // positions.
    ASSERT_EQ(loaded.entries.size(), 4U);
    EXPECT_EQ(loaded.entries[0].name, QStringLiteral("good"));
    EXPECT_EQ(loaded.entries[3].name, QStringLiteral("also good"));
    ASSERT_EQ(loaded.report.problems.size(), 2);
    EXPECT_TRUE(loaded.report.problems[0].startsWith(QStringLiteral("2行目: ")))
        << loaded.report.problems[0].toStdString();
    EXPECT_TRUE(loaded.report.problems[1].startsWith(QStringLiteral("3行目: ")))
        << loaded.report.problems[1].toStdString();
    EXPECT_TRUE(loaded.report.message().startsWith(QStringLiteral("「data")))
        << loaded.report.message().toStdString();
    EXPECT_EQ(readBytes(backupPath), "\"older\"\r\n") << "a damaged list must not replace the backup";
}

TEST_F(ServerListTest, RandomBinaryContentNeverCrashesAndIsReported)
{
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        // Among 4096 random bytes about 16 are zero, and a zero byte counts as damage, so a round
        // without a report is not to be expected. The fixed seed keeps the content the same on
        // every run.
        std::string bytes(4096, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() % 256);
        writeBytes(listPath, bytes);
        const files::ServerListLoad loaded = files::loadServerList(work());
        EXPECT_FALSE(loaded.report.ok());
        EXPECT_FALSE(loaded.entries.empty());
    }
}

// A lost or replaced key file: the stored texts survive every save, so the right key brings
// the passwords back.
TEST_F(ServerListTest, APasswordThatDoesNotDecryptIsWrittenBackByteForByte)
{
    ASSERT_TRUE(
        files::saveServerList(work(), { entry(QStringLiteral("n")), entry(QStringLiteral("m")) }).ok());
    const std::string before = readBytes(listPath);
    const QString ownKey = secret::keyFolder();
    // From here on a different key is in use, and the passwords just stored cannot be opened with
    // it.
    secret::setKeyFolder(path(QStringLiteral("another-users-key")));

    const files::ServerListLoad loaded = files::loadServerList(work());
    ASSERT_EQ(loaded.entries.size(), 2U);
    // A password that does not open is not damage to the file: the report stays ok, and the rows
    // are named in a list of their own.
    EXPECT_TRUE(loaded.report.ok()) << loaded.report.message().toStdString();
    EXPECT_FALSE(loaded.damaged());
    EXPECT_EQ(loaded.unreadablePasswords, (QStringList { QStringLiteral("n"), QStringLiteral("m") }));
    const ServerEntry& n = loaded.entries[0];
    EXPECT_EQ(n.name, QStringLiteral("n"));
    EXPECT_EQ(n.authPassword, QString()) << "the stored text is not a password";
    EXPECT_EQ(n.ftpPassword, QString());
    // The entry carries the stored text along unopened; that is what the next save can write back.
    EXPECT_EQ(n.sealedAuthPassword.toStdString(), text::CsvField(before, 3));

    // Saved with a new server besides: the old lines are unchanged, in the list and its backup.
    std::vector<ServerEntry> entries = loaded.entries;
    // This entry's passwords are sealed with the other key, so the file now holds texts of two
    // keys.
    entries.push_back(entry(QStringLiteral("new")));
    ASSERT_TRUE(files::saveServerList(work(), entries).ok());
    const std::string after = readBytes(listPath);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(readBytes(backupPath), after);

    secret::setKeyFolder(ownKey);
    const files::ServerListLoad restored = files::loadServerList(work());
    ASSERT_EQ(restored.entries.size(), 3U);
    EXPECT_EQ(restored.entries[0], entry(QStringLiteral("n")));
    EXPECT_EQ(restored.entries[1], entry(QStringLiteral("m")));
    // With the first key back the roles are reversed: the two old rows open and the new one does
    // not.
    EXPECT_EQ(restored.unreadablePasswords, QStringList { QStringLiteral("new") });
}

TEST_F(ServerListTest, ADamagedRowKeepsItsBytesThroughLoadAndSave)
{
    // Two fields are damaged, the name and the user, so that one can be mended further down while
    // the other still blocks.
    const std::string bad = "\"bad\x81\",\"http://b/\",\"\",\"ftp.b\",\"u\x82\",\"\",\"/p\"";
    const std::string zero("\"zero\0byte\"", 11);
    // The last row has only one field. It must come back that way and not be filled up to seven.
    const std::string original = "\"good\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n" + bad + "\r\n" + zero + "\r\n";
    writeBytes(listPath, original);
    const files::ServerListLoad loaded = files::loadServerList(work());
    ASSERT_EQ(loaded.entries.size(), 3U);
    EXPECT_TRUE(loaded.damaged());

    std::vector<ServerEntry> entries = loaded.entries;
    entries.push_back(entry(QStringLiteral("new")));
    const files::SaveResult saved = files::saveServerList(work(), entries);
    ASSERT_TRUE(saved.ok()) << "one damaged row blocks every save: " << saved.error.toStdString();
    const std::string bytes = readBytes(listPath);
    // The old rows come first, byte for byte, with the new one after them.
    EXPECT_EQ(bytes.substr(0, original.size()), original);
    EXPECT_EQ(files::loadServerList(work()).entries, entries);

    // The export keeps the bytes too, with the passwords left out.
    const auto exported = files::serverLine(loaded.entries[1], false, nullptr);
    // This row's passwords are empty already, so leaving them out changes nothing and the export
    // must equal the row.
    ASSERT_TRUE(exported.has_value());
    EXPECT_EQ(*exported, bad);

    // Changed by the user, the row is written from its values: a character they cannot hold is
    // refused, naming the row.
    entries[1].name = QStringLiteral("renamed");
    files::SaveResult refused = files::saveServerList(work(), entries);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains(QStringLiteral("2行目のサーバー「renamed」")))
        << refused.error.toStdString();
    // The refused save leaves the file as the last successful one wrote it.
    EXPECT_EQ(readBytes(listPath), bytes);
}

TEST(ServerLine, ExportFormLeavesThePasswordsEmpty)
{
    files::SaveResult error;
    // With false the password fields are written empty but keep their places, so the line still
    // has seven fields. The user u" shows the doubling at the end of a value.
    const auto line = files::serverLine(entry(QStringLiteral("n,1"), QStringLiteral("u\"")), false, &error);
    ASSERT_TRUE(line.has_value()) << error.error.toStdString();
    EXPECT_EQ(*line,
        "\"n,1\",\"http://example.test/s/\",\"\",\"ftp.example.test\",\"u\"\"\",\"\",\"/public_html/s\"");
}

// --- the selector after a rebuild (combdouki) -----------------------------------------------

struct SelectorCase
{
    friend void PrintTo(const SelectorCase& c, std::ostream* os)
    {
        *os << "previous " << c.previous << " of " << c.count;
    }
    // Positions count from 0, and -1 is no selection, as in a QComboBox.
    int previous;
    int count;
    // The previous position if the rebuilt list still has it, otherwise 0, or -1 for an empty
    // list: of 3 rows, position 2 stays 2 and position 3 becomes 0.
    int expected;
};

class SelectorTest : public ::testing::TestWithParam<SelectorCase>
{
};

// Only the position and the row count go in, so after a row above was deleted the same position
// can mean another server.
TEST_P(SelectorTest, PositionFollowsThePosition)
{
    EXPECT_EQ(
        files::selectorPositionAfterRebuild(GetParam().previous, GetParam().count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rebuilds, SelectorTest,
    ::testing::Values(SelectorCase { -1, 0, -1 }, SelectorCase { 2, 0, -1 }, // empty list: no selection
        SelectorCase { -1, 3, 0 }, // nothing selected: the first
        SelectorCase { 1, 3, 1 }, SelectorCase { 2, 3, 2 }, // the same position
        SelectorCase { 3, 3, 0 }, SelectorCase { 5, 2, 0 })); // past the end: the first

} // namespace
