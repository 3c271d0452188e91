// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/settings/settings_store.h"
#include "platform/codepage.h"
#include "platform/secret.h"
#include "platform/text/text_helpers.h"
#include "tests/core/files/files_test_support.h"

#include <QSettings>

namespace settings {

// Lives in the namespace of Placement because GoogleTest finds PrintTo by argument-dependent
// lookup; otherwise a failure would print raw bytes. The names also give the order of the braced
// values in the tests: { 50, 60, 700, 800 } is top 50, left 60, height 700, width 800.
void PrintTo(const Placement& p, std::ostream* os)
{
    *os << "{top " << p.top << ", left " << p.left << ", height " << p.height << ", width " << p.width << '}';
}

} // namespace settings

namespace {

using settings::Placement;
using settings::SettingsStore;
using settings::Values;

// Gives each test an empty folder with its own ini file and key folder. The helpers open the file
// anew on every call, so a test can write through the store and check the raw text, or plant raw
// text and read it through the store.
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The key folder is set for the whole process, not per store, so it is pointed at the new
        // folder before each test.
        secret::setKeyFolder(m_dir.filePath(QStringLiteral("key")));
    }

    QString file() const { return m_dir.filePath(QStringLiteral("ltrvo.ini")); }
    // Opens the same file without the store's conversions. The caller owns the object, and store()
    // hands it on to the SettingsStore.
    std::unique_ptr<QSettings> raw() const
    {
        return std::make_unique<QSettings>(file(), QSettings::IniFormat);
    }
    SettingsStore store() const { return SettingsStore(raw()); }

    // What the store holds under section/key, as text.
    QString stored(const char* key) const { return raw()->value(QLatin1String(key)).toString(); }
    // Plants a text exactly as given, including ones the store would not write itself. The sync
    // puts it into the file before the next reader opens it.
    void put(const char* key, const QString& value) const
    {
        auto settings = raw();
        settings->setValue(QLatin1String(key), value);
        settings->sync();
    }

    // Values chosen to differ from the defaults where a lost one would otherwise go unnoticed: the
    // switch on, position 2, copy mode 2, another top and left. The logins differ by index, so a
    // mix-up between services shows, and carry a kana, a quote and a comma, which an ini file must
    // escape.
    Values sample() const
    {
        Values v;
        v.targetBlank = true;
        v.svindex = 2;
        v.targetBlank2 = true;
        v.copyMode = 2;
        for (std::size_t i = 0; i < v.logins.size(); ++i)
            v.logins[i] = { QStringLiteral("id%1あ").arg(i), QStringLiteral("pass%1\"パス,").arg(i) };
        v.window = { 50, 60, 700, 800 };
        return v;
    }

private:
    QTemporaryDir m_dir;
};

// Nothing has been written, so the file does not exist yet. The default top of -99 stands for no
// stored placement, which is why restoredPlacement gives nothing for it.
TEST_F(SettingsStoreTest, AnEmptyStoreGivesTheDefaults)
{
    const settings::ReadResult read = store().read();
    EXPECT_TRUE(read.report.ok());
    EXPECT_EQ(read.values, Values {});
    EXPECT_FALSE(read.values.targetBlank);
    EXPECT_EQ(read.values.svindex, 0);
    EXPECT_EQ(read.values.copyMode, 1);
    EXPECT_EQ(read.values.window, (Placement { -99, -99, 700, 800 }));
    EXPECT_FALSE(settings::restoredPlacement(read.values.window).has_value());
}

// Writing and reading use two separate store objects, so the values have to pass through the
// stored texts. The report must be clean as well, since a value replaced by its default would be
// listed there.
TEST_F(SettingsStoreTest, ValuesRoundTrip)
{
    const Values written = sample();
    ASSERT_TRUE(store().write(written).ok());
    const settings::ReadResult read = store().read();
    EXPECT_TRUE(read.report.ok()) << read.report.message().toStdString();
    EXPECT_EQ(read.values, written);
}

// Pins the key names and the text form, which settings files already on disk depend on. Switches
// are stored as 1, and useftp is 1 although sample() never sets it.
TEST_F(SettingsStoreTest, EveryValueIsStoredAsTextUnderItsSectionAndKey)
{
    ASSERT_TRUE(store().write(sample()).ok());
    EXPECT_EQ(stored("config/target"), QStringLiteral("1"));
    EXPECT_EQ(stored("config/svindex"), QStringLiteral("2"));
    EXPECT_EQ(stored("config/target2"), QStringLiteral("1"));
    EXPECT_EQ(stored("config/rdoCmode"), QStringLiteral("2"));
    EXPECT_EQ(stored("config/useftp"), QStringLiteral("1"));
    EXPECT_EQ(stored("WINDOW/TOP"), QStringLiteral("50"));
    EXPECT_EQ(stored("WINDOW/LEFT"), QStringLiteral("60"));
    EXPECT_EQ(stored("WINDOW/HEIGHT"), QStringLiteral("700"));
    EXPECT_EQ(stored("WINDOW/WIDTH"), QStringLiteral("800"));
    const QStringList sections = raw()->childGroups();
    for (const char* section :
        { "config", "infotop", "infocart", "amazon", "a8", "YA", "M8", "AT", "MZ", "WINDOW" })
        EXPECT_TRUE(sections.contains(QLatin1String(section))) << section;
}

// All folders are written before any is read back, so two kinds sharing one key would show: the
// later folder would replace the earlier. Each folder ends in its own key, as in
// /home/u/フォルダ/folders/csvbatch.
TEST_F(SettingsStoreTest, EachKindOfFileDialogRemembersItsOwnFolder)
{
    using prompts::FileKind;
    const std::pair<FileKind, const char*> kinds[]
        = { { FileKind::ShortenCsv, "folders/csvbatch" }, { FileKind::ServerList, "folders/serverlist" },
              { FileKind::DataCsv, "folders/datalist" }, { FileKind::VisitorsCsv, "folders/visitors" },
              { FileKind::QrPicture, "folders/qrcode" }, { FileKind::Picture, "folders/picture" } };
    for (const auto& [kind, key] : kinds) {
        EXPECT_EQ(store().lastFolder(kind), QString()) << key;
        store().rememberFolder(kind, QStringLiteral("/home/u/フォルダ/") + QLatin1String(key));
    }
    for (const auto& [kind, key] : kinds) {
        EXPECT_EQ(store().lastFolder(kind), QStringLiteral("/home/u/フォルダ/") + QLatin1String(key));
        EXPECT_EQ(stored(key), QStringLiteral("/home/u/フォルダ/") + QLatin1String(key));
    }
    // A dialog of no kind remembers nothing.
    store().rememberFolder(FileKind::Unremembered, QStringLiteral("/tmp"));
    EXPECT_EQ(store().lastFolder(FileKind::Unremembered), QString());
    // childKeys lists only keys outside a section, which is where a folder stored under a bare
    // name would turn up.
    EXPECT_EQ(raw()->childKeys(), QStringList());
}

// Follows logins from the box to the file and back. Blanks, tabs and line ends are cut off both
// ends of ids and passwords, the id is scrambled, and the password is sealed with the key from the
// key folder.
TEST_F(SettingsStoreTest, LoginsAreTrimmedIdsScrambledAndPasswordsProtected)
{
    Values v;
    v.logins[0] = { QStringLiteral(" \t me@example.jp  "), QStringLiteral("  s3cret\r\n") };
    // An id of blanks only is trimmed to nothing, so this login is stored as empty texts and reads
    // back equal to one never filled in.
    v.logins[3] = { QStringLiteral("   "), QString() };
    v.logins[5]
        = { QStringLiteral("\u3000全角\u3000"), QStringLiteral("x") }; // full-width blanks are not trimmed
    ASSERT_TRUE(store().write(v).ok());

    const QString id = stored("infotop/id");
    const QString password = stored("infotop/ps");
    EXPECT_FALSE(id.isEmpty());
    EXPECT_FALSE(id.contains(QStringLiteral("me@example")));
    EXPECT_TRUE(secret::isProtected(password)) << password.toStdString();
    EXPECT_FALSE(password.contains(QStringLiteral("s3cret")));
    // Searches the bytes of the file itself, so a plain copy under any other key would be found
    // too.
    EXPECT_FALSE(QFile(file()).exists() && [&] {
        QFile f(file());
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        return bytes.contains("s3cret") || bytes.contains("me@example");
    }()) << "a login is in plain text in the store";
    EXPECT_EQ(stored("a8/id"), QString());
    EXPECT_EQ(stored("a8/ps"), QString());

    const Values read = store().read().values;
    EXPECT_EQ(read.logins[0],
        (settings::ServiceLogin { QStringLiteral("me@example.jp"), QStringLiteral("s3cret") }));
    EXPECT_EQ(read.logins[3], settings::ServiceLogin {});
    // QString::trimmed would take the full-width blanks off as well, so the store cannot rely on
    // it for trimming ids.
    EXPECT_EQ(read.logins[5].id, QStringLiteral("\u3000全角\u3000"));
    EXPECT_EQ(read.logins[1], settings::ServiceLogin {});
}

// The scrambled form of a character equal to the key is a zero byte.
TEST_F(SettingsStoreTest, AScrambledIdWithAZeroByteReadsBackWhole)
{
    const QString key(QLatin1Char(settings::scrambleKey()));
    const QString id = QStringLiteral("ab") + key + QStringLiteral("cd") + key;
    // Repeats the scrambling by hand to prove the premise: a byte XORed with itself is zero, so
    // both key characters in the id become zero bytes. Code that treated the result as a C string
    // would cut it after "ab".
    const std::string scrambled
        = text::XorText(codepage::toCp932(id).bytes, std::string(1, settings::scrambleKey()));
    ASSERT_NE(scrambled.find('\0'), std::string::npos);

    Values v;
    v.logins[7].id = id;
    ASSERT_TRUE(store().write(v).ok());
    EXPECT_EQ(store().read().values.logins[7].id, id);
}

// The ids cover one-byte and two-byte characters, the latter including ①, which CP932 has but
// plain JIS X 0208 lacks, and the quote and comma that mean something in an ini file.
TEST(Scramble, IdsRoundTripAndTheStoredFormIsNotThePlainText)
{
    for (const QString& id : { QStringLiteral("a"), QStringLiteral("user_01"), QStringLiteral("日本語ＩＤ①"),
             QStringLiteral("VVV"), QStringLiteral("v\"a,l") }) {
        const std::optional<QString> scrambled = settings::scrambleId(id);
        ASSERT_TRUE(scrambled.has_value());
        EXPECT_NE(*scrambled, id);
        EXPECT_EQ(settings::unscrambleId(*scrambled), id);
    }
}

// Scrambling works on CP932 bytes, so a character outside that code page makes it fail. The second
// argument then receives just that character, not the whole id.
TEST(Scramble, AnIdWithoutACp932FormIsNamed)
{
    QString missing;
    EXPECT_FALSE(settings::scrambleId(QStringLiteral("a😀"), &missing).has_value());
    EXPECT_EQ(missing, QStringLiteral("😀"));
}

// A save is not all or nothing. The one id that cannot be encoded keeps its old text, here id2あ
// from sample(), while the changed switch and the other login's new password are still stored. The
// result reports failure and names the character.
TEST_F(SettingsStoreTest, AnIdWithoutACp932FormKeepsItsStoredValueAndTheRestIsWritten)
{
    ASSERT_TRUE(store().write(sample()).ok());
    const QString idBefore = stored("amazon/id");
    Values v = sample();
    v.targetBlank = false;
    v.logins[2].id = QStringLiteral("😀");
    v.logins[0].password = QStringLiteral("new-pass");

    const files::SaveResult result = store().write(v);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.unwritable, QStringLiteral("😀"));
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(stored("amazon/id"), idBefore);
    EXPECT_EQ(store().read().values.logins[2].id, QStringLiteral("id2あ"));
    EXPECT_EQ(stored("config/target"), QStringLiteral("0"));
    EXPECT_EQ(store().read().values.logins[0].password, QStringLiteral("new-pass"));
}

// The password key accepts two forms: the protected one that write() produces, and the same
// scrambling as for ids. Dropping the second would lose passwords stored that way.
TEST_F(SettingsStoreTest, APasswordInTheScrambledFormStillLoads)
{
    put("AT/ps", *settings::scrambleId(QStringLiteral("oldpass")));
    EXPECT_EQ(store().read().values.logins[6].password, QStringLiteral("oldpass"));
}

// A stored 0 has no effect: reading gives true all the same, and the next write replaces the 0
// with 1.
TEST_F(SettingsStoreTest, UseFtpIsNotReadAndAlwaysWrittenTicked)
{
    put("config/useftp", QStringLiteral("0"));
    Values v = store().read().values;
    EXPECT_TRUE(v.useFtp);
    v.useFtp = true;
    ASSERT_TRUE(store().write(v).ok());
    EXPECT_EQ(stored("config/useftp"), QStringLiteral("1"));
}

// One raw text under one key, with the value expected for both fields. The field the key does not
// touch must keep its default, false or 1.
struct StoredCase
{
    friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.key << "=\"" << c.text << '"'; }
    const char* key;
    const char* text;
    bool targetBlank;
    int copyMode;
};

// Takes the parameter through WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class StoredTextTest : public SettingsStoreTest, public ::testing::WithParamInterface<StoredCase>
{
};

// Booleans are any non-zero number; text that is no number takes the default and is reported.
TEST_P(StoredTextTest, ReadsAsTheTableSays)
{
    put(GetParam().key, QString::fromLatin1(GetParam().text));
    const settings::ReadResult read = store().read();
    EXPECT_EQ(read.values.targetBlank, GetParam().targetBlank);
    EXPECT_EQ(read.values.copyMode, GetParam().copyMode);
}

// Copy mode 7 is read as it stands and only brought back to 1 when written. The empty text counts
// as no number and gives the default 1, not 0.
INSTANTIATE_TEST_SUITE_P(Values, StoredTextTest,
    ::testing::Values(StoredCase { "config/target", "1", true, 1 },
        StoredCase { "config/target", "0", false, 1 }, StoredCase { "config/target", "-5", true, 1 },
        StoredCase { "config/target", "x", false, 1 }, StoredCase { "config/rdoCmode", "2", false, 2 },
        StoredCase { "config/rdoCmode", "7", false, 7 }, StoredCase { "config/rdoCmode", "", false, 1 }));

// Only 2 is stored as 2. The out-of-range 7 becomes 1, so a mode read from a damaged file is put
// right by the next save.
TEST_F(SettingsStoreTest, CopyModeIsWrittenAsOneOrTwo)
{
    for (const auto& [mode, text] : { std::pair { 1, "1" }, std::pair { 2, "2" }, std::pair { 7, "1" } }) {
        Values v;
        v.copyMode = mode;
        ASSERT_TRUE(store().write(v).ok());
        EXPECT_EQ(stored("config/rdoCmode"), QLatin1String(text)) << mode;
    }
}

// The three braced values go to tagrel, taglabel and taglabeltext in that order. With nothing
// stored the choice equals a default-constructed one.
TEST_F(SettingsStoreTest, TagDisclosureIsStoredAsPositionsAndText)
{
    EXPECT_EQ(store().tagDisclosure(), (settings::TagDisclosureChoice {}));
    ASSERT_TRUE(store().writeTagDisclosure({ 3, 2, QStringLiteral("【PR】") }).ok());
    EXPECT_EQ(stored("config/tagrel"), QStringLiteral("3"));
    EXPECT_EQ(stored("config/taglabel"), QStringLiteral("2"));
    EXPECT_EQ(stored("config/taglabeltext"), QStringLiteral("【PR】"));
    EXPECT_EQ(store().tagDisclosure(), (settings::TagDisclosureChoice { 3, 2, QStringLiteral("【PR】") }));
    // A value that is no number is the first choice, none.
    put("config/tagrel", QStringLiteral("x"));
    // Only rel was spoilt, so this shows that unreadable text gives position 0 and not the 3
    // stored before.
    EXPECT_EQ(store().tagDisclosure().rel, 0);
}

// Six values are spoilt, each in its own way, and one read must survive them all. Every one falls
// back by itself without stopping the others.
TEST_F(SettingsStoreTest, UnreadableValuesTakeTheirDefaultsAndAreReported)
{
    put("WINDOW/TOP", QStringLiteral("abc"));
    put("config/svindex", QString::fromLatin1("\x01\xff"));
    put("infotop/id", QStringLiteral("not base64 !"));
    // These two passwords carry the prefix of the protected form, but what follows cannot be
    // opened: the first decodes to only three bytes, the second is not base64.
    put("infocart/ps", QString::fromUtf16(secret::kPrefix) + QStringLiteral("AAAA"));
    put("amazon/ps", QString::fromUtf16(secret::kPrefix) + QStringLiteral("@@@"));
    // Unscrambles to a lead byte without its trail byte: no CP932 text.
    put("a8/id",
        QString::fromLatin1(
            QByteArray::fromStdString(text::XorText("\x81", std::string(1, settings::scrambleKey())))
                .toBase64()));
    const settings::ReadResult read = store().read();
    EXPECT_EQ(read.values.window.top, -99);
    EXPECT_EQ(read.values.svindex, 0);
    EXPECT_EQ(read.values.logins[0].id, QString());
    EXPECT_EQ(read.values.logins[1].password, QString());
    EXPECT_EQ(read.values.logins[2].password, QString());
    EXPECT_EQ(read.values.logins[3].id, QString());
    // The four are the window top, the selector position and the two ids. The two passwords are
    // listed separately below.
    EXPECT_EQ(read.report.problems.size(), 4) << read.report.message().toStdString();
    // Protected texts that do not open are kept as stored, not reported as damage.
    EXPECT_EQ(read.unreadablePasswords,
        (QStringList { QStringLiteral("インフォカート"), QStringLiteral("アマゾン") }));
    // The stored text travels along in sealedPassword, so that a later write can put it back
    // unchanged.
    EXPECT_EQ(
        read.values.logins[1].sealedPassword, QString::fromUtf16(secret::kPrefix) + QStringLiteral("AAAA"));
}

// The file is not even proper ini text at its start, yet the sections after it hold keys the store
// looks for. Reading must get through to the end and give defaults.
TEST_F(SettingsStoreTest, ABinarySettingsFileGivesDefaultsAndReports)
{
    QFile damaged(file());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length is passed because the data begins with a zero byte, at which a plain C string
    // would end.
    damaged.write(QByteArray("\x00\xff\xfe[\x01\x02\n\x80\x81=\x00\n", 13));
    damaged.write("\n[config]\nsvindex=\x01\x02\xff\n[WINDOW]\nTOP=\xfe\n[infotop]\nid=\x81\x00\n");
    damaged.close();

    const settings::ReadResult read = store().read();
    EXPECT_EQ(read.values.svindex, 0);
    EXPECT_EQ(read.values.window.top, -99);
    EXPECT_EQ(read.values.logins[0].id, QString());
    // A lower bound, since the three values checked above must be reported but the rest of the
    // damage may add more.
    EXPECT_GE(read.report.problems.size(), 3) << read.report.message().toStdString();
}

// Covers a settings file that meets a different key, for instance after being copied without its
// key folder. The password cannot be opened then, but it must not be lost by the next save either.
TEST_F(SettingsStoreTest, APasswordProtectedWithAnotherKeyIsNamedAndWrittenBackAsStored)
{
    Values v;
    v.logins[4].password = QStringLiteral("p");
    ASSERT_TRUE(store().write(v).ok());
    const QString stored4 = stored("YA/ps");
    const QString ownKey = secret::keyFolder();
    // From here on another key folder is in use, so the text sealed above no longer opens. The old
    // folder is kept in ownKey to be put back later.
    secret::setKeyFolder(file() + QStringLiteral(".other"));

    settings::ReadResult read = store().read();
    EXPECT_EQ(read.values.logins[4].password, QString());
    // A password that will not open is no damage to the file, so the report stays clean and only
    // the service's name is listed.
    EXPECT_TRUE(read.report.ok()) << read.report.message().toStdString();
    EXPECT_EQ(read.unreadablePasswords, QStringList { QStringLiteral("ヤフオク") });
    EXPECT_EQ(read.values.logins[4].sealedPassword, stored4);

    // Saved again with the box still empty: neither emptied nor sealed with the other key.
    ASSERT_TRUE(store().write(read.values).ok());
    EXPECT_EQ(stored("YA/ps"), stored4);
    secret::setKeyFolder(ownKey);
    // With the first key back the password opens again, which proves that the save in between left
    // the sealed text as it was.
    EXPECT_EQ(store().read().values.logins[4].password, QStringLiteral("p"));

    // A password typed anew replaces it.
    read.values.logins[4].password = QStringLiteral("new");
    ASSERT_TRUE(store().write(read.values).ok());
    EXPECT_EQ(store().read().values.logins[4].password, QStringLiteral("new"));
}

// Stores the position by itself, without a full write() of the other values. -1, for no selection,
// is kept as a number and reads back as -1 and not as the default 0.
TEST_F(SettingsStoreTest, SelectorPositionIsWrittenAtOnce)
{
    ASSERT_TRUE(store().writeSelectorPosition(-1).ok());
    EXPECT_EQ(stored("config/svindex"), QStringLiteral("-1"));
    EXPECT_EQ(store().read().values.svindex, -1);
}

// The one test that lets the store choose its own place instead of handing it a file. The user's
// settings are redirected to a temporary folder first, for both formats, since the redirection
// only affects QSettings objects created after it.
TEST(DefaultStore, LivesUnderVomraLtrvoOfTheUserSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    secret::setKeyFolder(dir.filePath(QStringLiteral("key")));
    {
        // The inner block ends the store's life before the check, and QSettings writes out what is
        // pending when it is destroyed.
        SettingsStore store;
        Values v;
        v.svindex = 4;
        ASSERT_TRUE(store.write(v).ok());
    }
    QSettings expected(QStringLiteral("vomra"), QStringLiteral("ltrvo"));
    // Makes sure the redirection took effect and the test did not work on the real settings of
    // whoever runs it.
    EXPECT_TRUE(expected.fileName().startsWith(dir.path())) << expected.fileName().toStdString();
    EXPECT_EQ(expected.value(QStringLiteral("config/svindex")).toString(), QStringLiteral("4"));
}

// --- the selector position ------------------------------------------------------------------

struct PositionCase
{
    friend void PrintTo(const PositionCase& c, std::ostream* os)
    {
        *os << "stored " << c.stored << " of " << c.count;
    }
    int stored;
    int count;
    // -1 stands for no selection.
    int selected;
};

class StoredPositionTest : public ::testing::TestWithParam<PositionCase>
{
};

TEST_P(StoredPositionTest, OutsideTheListSelectsNothing)
{
    EXPECT_EQ(settings::selectorPositionFromStored(GetParam().stored, GetParam().count), GetParam().selected);
}

// The edge lies at the count: of three entries, 2 is the last and stays, while 3 is one past the
// end and selects nothing. Any negative position, not just -1, ends up as -1.
INSTANTIATE_TEST_SUITE_P(Positions, StoredPositionTest,
    ::testing::Values(PositionCase { 0, 1, 0 }, PositionCase { 2, 3, 2 }, PositionCase { 3, 3, -1 },
        PositionCase { 99, 2, -1 }, PositionCase { -1, 2, -1 }, PositionCase { -7, 2, -1 }));

// The opposite direction, from the selector to the stored number. An empty selector gives -1 even
// when it is asked about position 0.
TEST(StoredPosition, EmptySelectorOrNoSelectionStoresMinusOne)
{
    EXPECT_EQ(settings::storedSelectorPosition(0, 0), -1);
    EXPECT_EQ(settings::storedSelectorPosition(-1, 3), -1);
    EXPECT_EQ(settings::storedSelectorPosition(2, 3), 2);
}

// --- the window placement -------------------------------------------------------------------

struct PlacementCase
{
    // Serves as the failure text and, with its blanks replaced, as the test's name, so it must
    // differ from case to case.
    const char* situation;
    Placement stored;
    // Empty when the stored placement is to be ignored as a whole, size included.
    std::optional<Placement> restored;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.situation;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(PlacementTest, FollowsTheStoredTop)
{
    EXPECT_EQ(settings::restoredPlacement(GetParam().stored), GetParam().restored);
}

// The top decides: at -120 or -99 the whole placement is dropped, while -30 counts as slightly off
// screen and becomes 0. A left of -99 does not drop anything, it is only raised to 0, and the size
// is kept.
INSTANTIATE_TEST_SUITE_P(Placements, PlacementTest,
    ::testing::Values(PlacementCase { "closed at 50 60 reopens there at the same size", { 50, 60, 700, 800 },
                          Placement { 50, 60, 700, 800 } },
        PlacementCase { "top far above ignores everything", { -120, 300, 500, 500 }, std::nullopt },
        PlacementCase { "top of the default ignores everything", { -99, 0, 700, 800 }, std::nullopt },
        PlacementCase {
            "slightly off screen is pulled to 0 0", { -30, -40, 700, 800 }, Placement { 0, 0, 700, 800 } },
        PlacementCase {
            "left missing is pulled to 0", { 10, -99, 700, 800 }, Placement { 10, 0, 700, 800 } }),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        std::string name = info.param.situation;
        // GoogleTest allows only letters, digits and underscores in these names, so "closed at 50
        // 60" becomes "closed_at_50_60". The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Joins the store and restoredPlacement, which the cases above test without a file. Changing the
// stored top alone to -120 is enough to drop the placement, though left, height and width are
// still valid in the file.
TEST_F(SettingsStoreTest, StoredPlacementReopensWhereItWasClosed)
{
    Values v;
    v.window = { 50, 60, 700, 800 };
    ASSERT_TRUE(store().write(v).ok());
    EXPECT_EQ(settings::restoredPlacement(store().read().values.window), (Placement { 50, 60, 700, 800 }));

    put("WINDOW/TOP", QStringLiteral("-120"));
    EXPECT_FALSE(settings::restoredPlacement(store().read().values.window).has_value());
}

} // namespace
