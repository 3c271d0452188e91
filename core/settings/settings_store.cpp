// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/settings/settings_store.h"

#include "core/files/local_file.h"
#include "platform/codepage.h"
#include "platform/private_folder.h"
#include "platform/secret.h"
#include "platform/text/text_helpers.h"
#include "platform/text_trim.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

#ifndef LINTRAVO_SCRAMBLE_KEY
#error "LINTRAVO_SCRAMBLE_KEY is set by the build"
#endif

namespace settings {

// Every section, key and default of the store.
namespace {

// Reads and writes the user's settings through one QSettings object, with login IDs scrambled and
// passwords sealed on the way. read() parses the stored texts through a Reader, which falls back
// to the key table's defaults and collects problems in the report it returns. write() goes the
// other way: it converts every ID and password first, then sets the values and syncs once. The
// small getters and setters share the same key table and the same syncResult. The free functions
// at the end turn stored positions and geometry into usable ones without touching the store.
struct BoolKey
{
    const char* path;
    bool fallback;
};
// Unlike BoolKey, the fallback is a plain number with no range attached; a stored number is
// returned however large or negative it is.
struct IntKey
{
    const char* path;
    int fallback;
};

constexpr BoolKey target { "config/target", false };
constexpr IntKey svindex { "config/svindex", 0 };
constexpr BoolKey target2 { "config/target2", false };
constexpr IntKey rdoCmode { "config/rdoCmode", 1 };
constexpr const char* useftp = "config/useftp"; // written only: the box is always ticked
// Joined by keyPath to the section of each service, so the ID of the amazon entry lives under
// "amazon/id".
constexpr const char* idKey = "id";
constexpr const char* passwordKey = "ps";
// -99 marks "nothing stored": restoredPlacement returns nullopt for such a top, so a store without
// this key leaves the window at its designed place.
constexpr IntKey windowTop { "WINDOW/TOP", -99 };
constexpr IntKey windowLeft { "WINDOW/LEFT", -99 };
constexpr IntKey windowHeight { "WINDOW/HEIGHT", 700 };
constexpr IntKey windowWidth { "WINDOW/WIDTH", 800 };
constexpr const char* updateServerKey = "config/upserver"; // empty by default: no update server
constexpr const char* navigatorSection = "navigator";
constexpr BoolKey csvguard { "config/csvguard", true };
constexpr IntKey tagrel { "config/tagrel", 0 };
constexpr IntKey taglabel { "config/taglabel", 0 };
constexpr const char* taglabeltext = "config/taglabeltext";
constexpr const char* linkCheckSection = "linkcheck";
constexpr BoolKey browserAgent { "linkcheck/browser_agent", true };
constexpr const char* foldersSection = "folders";

// The key of each kind of file dialog in foldersSection; null: not remembered.
const char* folderKey(prompts::FileKind kind)
{
    // There is no default case, so a compiler that checks enum switches points out a FileKind
    // added without a key. The returned strings are stored keys; changing one forgets the folder
    // remembered under it.
    switch (kind) {
    case prompts::FileKind::Unremembered:
        return nullptr;
    case prompts::FileKind::ShortenCsv:
        return "csvbatch";
    case prompts::FileKind::ServerList:
        return "serverlist";
    case prompts::FileKind::DataCsv:
        return "datalist";
    case prompts::FileKind::VisitorsCsv:
        return "visitors";
    case prompts::FileKind::QrPicture:
        return "qrcode";
    case prompts::FileKind::Picture:
        return "picture";
    }
    // Reached only by a value that matches none of the cases; it is then treated as not
    // remembered.
    return nullptr;
}

// A string literal of one character has size 2, counting its terminating null, so scrambleKey()
// can take element 0 as the whole key.
static_assert(sizeof(LINTRAVO_SCRAMBLE_KEY) == 2, "the scramble key is a single character");

// QSettings splits a path at the slash into group and key, so the result has the same form as the
// full paths in the table above.
QString keyPath(const char* section, const char* key)
{
    return QLatin1String(section) + QLatin1Char('/') + QLatin1String(key);
}

QString storeName()
{
    return QStringLiteral("設定");
}

// Holds references only, so the settings and the report must outlive it. Its methods are const and
// still append to the report, because the constness of the Reader does not reach through the
// reference.
class Reader
{
public:
    Reader(const QSettings& settings, files::LoadReport& report)
        : m_settings(settings)
        , m_report(report)
    { }

    std::optional<int> number(const QString& path) const
    {
        // A missing key is normal, as on a first run, and takes its default silently; only a value
        // that is present but unusable is reported below.
        if (!m_settings.contains(path))
            return std::nullopt;
        bool ok = false;
        // toInt accepts the whole text or nothing: " 12 " gives 12 after trimming, while "12px",
        // an empty text or a number too large for int is reported and counts as absent.
        const int value = m_settings.value(path).toString().trimmed().toInt(&ok);
        if (!ok) {
            m_report.problems.append(QStringLiteral("%1: 数値ではありません.").arg(path));
            return std::nullopt;
        }
        return value;
    }

    int integer(const IntKey& key) const { return number(QLatin1String(key.path)).value_or(key.fallback); }

    bool boolean(const BoolKey& key) const
    {
        const std::optional<int> value = number(QLatin1String(key.path));
        // Any number but 0 is true, so "2" reads as true. A missing or malformed value takes the
        // fallback, not false.
        return value ? *value != 0 : key.fallback;
    }

    // A missing key gives an empty text and no problem, so callers cannot tell it from a stored
    // empty text.
    QString text(const QString& path) const { return m_settings.value(path).toString(); }

    void problem(const QString& text) const { m_report.problems.append(text); }

private:
    const QSettings& m_settings;
    files::LoadReport& m_report;
};

// The digits matter: Reader::boolean parses a number, so a stored "true" would be reported as
// malformed and replaced by the default.
void putBool(QSettings& settings, const char* path, bool value)
{
    settings.setValue(QLatin1String(path), value ? QStringLiteral("1") : QStringLiteral("0"));
}

void putInt(QSettings& settings, const char* path, int value)
{
    settings.setValue(QLatin1String(path), QString::number(value));
}

files::SaveResult syncResult(QSettings& settings)
{
    // Must come before the permission check below, since the sync is what creates or rewrites the
    // file.
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        return { QStringLiteral("設定を保存できませんでした (%1).").arg(settings.fileName()), {} };
    // The store keeps the login IDs and the sealed passwords; a rewrite keeps the mode of the
    // file it replaces.
    QFile file(settings.fileName());
    // Fails only when the file exists, has other permissions and refuses the change. A registry
    // store has no such file, so the step is passed over there.
    if (file.exists() && file.permissions() != files::kOwnerOnlyFile
        && !file.setPermissions(files::kOwnerOnlyFile))
        return { QStringLiteral("設定ファイルを他のユーザーから保護できませんでした (%1).")
                     .arg(settings.fileName()),
            {} };
    return {};
}

} // namespace

// The position in this array is also the index into Values::logins, so read() and write() depend
// on the order staying the same for both. The section names are stored keys: renaming one cuts the
// user off from the login saved under it.
const std::array<ServiceKeys, kServiceCount> kServices { {
    { "infotop", "eITid", "eITpass", u"インフォトップ" },
    { "infocart", "eICid", "eICpass", u"インフォカート" },
    { "amazon", "eAMid", "eAMpass", u"アマゾン" },
    { "a8", "eA8id", "eA8pass", u"A8" },
    { "YA", "eYAid", "eYApass", u"ヤフオク" },
    { "M8", "eM8id", "eM8pass", u"モバ８" },
    { "AT", "eATid", "eATpass", u"アクトレ" },
    { "MZ", "eMZid", "eMZpass", u"メルぞう" },
} };

// IDs stored under one key do not come back under another: the base64 still decodes, and only the
// strict CP932 check in unscrambleId may notice the wrong bytes.
char scrambleKey()
{
    return LINTRAVO_SCRAMBLE_KEY[0];
}

// The unwritable output may be null. When given, it receives the characters without a CP932 form,
// which write() gathers for its message.
std::optional<QString> scrambleId(const QString& id, QString* unwritable)
{
    const codepage::Cp932Result bytes = codepage::toCp932(id);
    if (unwritable)
        *unwritable = bytes.unmappable;
    if (!bytes.ok())
        return std::nullopt;
    // A scrambled byte is zero where the text has the key character; base64 keeps it whole.
    const std::string scrambled = text::XorText(bytes.bytes, std::string(1, scrambleKey()));
    return QString::fromLatin1(QByteArray::fromStdString(scrambled).toBase64());
}

// Undoes scrambleId in reverse order: base64, then the same XorText call, as a second XOR with the
// same key restores the byte, then CP932. Each stage can reject the text. read() also uses it for
// passwords that are not in the protected form.
std::optional<QString> unscrambleId(const QString& stored)
{
    // With the abort option a foreign character makes decoding fail; the default mode would skip
    // it and return wrong bytes.
    const auto decoded
        = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty text would decode without error to an empty ID, so it is refused explicitly. The round
    // trip catches characters outside Latin-1, which toLatin1 cannot carry.
    if (!decoded || stored.isEmpty() || QString::fromLatin1(stored.toLatin1()) != stored)
        return std::nullopt;
    const std::string bytes = text::XorText(decoded.decoded.toStdString(), std::string(1, scrambleKey()));
    return codepage::fromCp932Strict(bytes);
}

// The two names decide where QSettings keeps the store; with others, the existing settings would
// no longer be found.
SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("vomra"), QStringLiteral("ltrvo")))
{
#ifndef Q_OS_WIN
    // The folder of the user's store (shared with the password key) is the user's alone, before
    // the store first writes into it. On Windows the store is a registry key, guarded by the
    // profile's access rights.
    files::makePrivateFolder(QFileInfo(m_settings->fileName()).absolutePath());
#endif
}

// Takes ownership of the object, which must not be null because the methods dereference it
// unchecked. No folder is made private here.
SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{ }

SettingsStore::~SettingsStore() = default;

// Never fails as a whole: each unusable value is noted in the report and leaves its default, and
// reading goes on with the next.
ReadResult SettingsStore::read() const
{
    ReadResult result;
    result.report.file = storeName();
    if (m_settings->status() == QSettings::FormatError)
        result.report.problems.append(
            QStringLiteral("設定ファイルの形式が壊れています (%1).").arg(m_settings->fileName()));
    // The reader writes into result.report itself, so problems found further down are part of what
    // is returned.
    const Reader reader(*m_settings, result.report);
    Values& v = result.values;

    v.targetBlank = reader.boolean(target);
    v.svindex = reader.integer(svindex);
    // Taken as stored, so 7 stays 7 in the values; write() is what reduces it to 1 or 2.
    v.copyMode = reader.integer(rdoCmode);
    v.targetBlank2 = reader.boolean(target2);
    v.useFtp = true;

    for (int i = 0; i < kServiceCount; ++i) {
        const char* section = kServices[static_cast<std::size_t>(i)].section;
        ServiceLogin& login = v.logins[static_cast<std::size_t>(i)];

        const QString id = reader.text(keyPath(section, idKey));
        if (!id.isEmpty()) {
            if (const std::optional<QString> plain = unscrambleId(id))
                login.id = *plain;
            else
                reader.problem(QStringLiteral("%1/%2: ログインIDを読めません.")
                                   .arg(QLatin1String(section), QLatin1String(idKey)));
        }

        const QString password = reader.text(keyPath(section, passwordKey));
        if (password.isEmpty())
            continue;
        // A password has three possible outcomes. The protected form is opened with
        // secret::unprotect; anything else is tried as the scrambled form used for IDs, and a
        // password read that way is sealed at the next write(). Text that fits neither is reported
        // as a problem.
        if (secret::isProtected(password)) {
            const secret::UnprotectResult opened = secret::unprotect(password);
            if (opened.status == secret::UnprotectResult::Status::Decrypted) {
                login.password = opened.text;
            } else {
                // Keeping the sealed text lets write() put it back unchanged. The service goes
                // into unreadablePasswords rather than the problems, and login.password stays
                // empty.
                login.sealedPassword = password;
                result.unreadablePasswords.append(
                    QString::fromUtf16(kServices[static_cast<std::size_t>(i)].page));
            }
        } else if (const std::optional<QString> plain = unscrambleId(password)) {
            login.password = *plain;
        } else {
            reader.problem(QStringLiteral("%1/%2: パスワードを読めません.")
                               .arg(QLatin1String(section), QLatin1String(passwordKey)));
        }
    }

    v.window.top = reader.integer(windowTop);
    v.window.left = reader.integer(windowLeft);
    v.window.height = reader.integer(windowHeight);
    v.window.width = reader.integer(windowWidth);
    return result;
}

// Stores the position unchecked; storedSelectorPosition is the function that limits it to a list
// entry or -1.
files::SaveResult SettingsStore::writeSelectorPosition(int position)
{
    putInt(*m_settings, svindex.path, position);
    return syncResult(*m_settings);
}

bool SettingsStore::csvFormulaGuard() const
{
    // Reader needs a report to write to, but the caller gets only a bool, so a malformed value is
    // not mentioned here.
    files::LoadReport ignored;
    // A value that is no number leaves the guard on.
    return Reader(*m_settings, ignored).boolean(csvguard);
}

files::SaveResult SettingsStore::writeCsvFormulaGuard(bool on)
{
    putBool(*m_settings, csvguard.path, on);
    return syncResult(*m_settings);
}

// The two positions are not checked against the length of their lists, so a caller has to expect
// any int.
TagDisclosureChoice SettingsStore::tagDisclosure() const
{
    files::LoadReport ignored;
    const Reader reader(*m_settings, ignored);
    return { reader.integer(tagrel), reader.integer(taglabel), reader.text(QLatin1String(taglabeltext)) };
}

// All three values are set before the single sync, so one result covers the whole choice.
files::SaveResult SettingsStore::writeTagDisclosure(const TagDisclosureChoice& choice)
{
    putInt(*m_settings, tagrel.path, choice.rel);
    putInt(*m_settings, taglabel.path, choice.label);
    m_settings->setValue(QLatin1String(taglabeltext), choice.ownLabel);
    return syncResult(*m_settings);
}

bool SettingsStore::linkCheckBrowserAgent() const
{
    files::LoadReport ignored;
    return Reader(*m_settings, ignored).boolean(browserAgent);
}

files::SaveResult SettingsStore::writeLinkCheckBrowserAgent(bool on)
{
    putBool(*m_settings, browserAgent.path, on);
    return syncResult(*m_settings);
}

QString SettingsStore::readLinkCheckText(const char* key) const
{
    return m_settings->value(keyPath(linkCheckSection, key)).toString();
}

files::SaveResult SettingsStore::writeLinkCheckText(const char* key, const QString& value)
{
    m_settings->setValue(keyPath(linkCheckSection, key), value);
    return syncResult(*m_settings);
}

QString SettingsStore::readNavigatorText(const char* key) const
{
    return m_settings->value(keyPath(navigatorSection, key)).toString();
}

files::SaveResult SettingsStore::writeNavigatorText(const char* key, const QString& value)
{
    m_settings->setValue(keyPath(navigatorSection, key), value);
    return syncResult(*m_settings);
}

// Works in two passes. The first scrambles IDs and seals passwords into local arrays, so a failed
// seal returns with the store untouched. The second sets the values and syncs. An ID that CP932
// cannot hold does not stop the second pass: the other settings are saved, and the result still
// carries an error naming the characters.
files::SaveResult SettingsStore::write(const Values& values)
{
    // Everything that can fail is prepared before the first value is written.
    files::SaveResult result;
    std::array<QString, kServiceCount> ids;
    std::array<QString, kServiceCount> passwords;
    // An ID that the code page cannot hold keeps its stored value; the rest is still written,
    // so one odd character never costs the run's other settings.
    std::array<bool, kServiceCount> keepStoredId {};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const QString id = text::plainTrimmed(values.logins[i].id);
        if (!id.isEmpty()) {
            QString missing;
            if (const std::optional<QString> scrambled = scrambleId(id, &missing)) {
                ids[i] = *scrambled;
            } else {
                // Collected over all services, so one message covers every ID that could not be
                // stored.
                files::detail::appendMissing(result.unwritable, missing);
                keepStoredId[i] = true;
            }
        }
        const QString password = text::plainTrimmed(values.logins[i].password);
        // A new password wins over a sealed one kept from reading. One made only of blanks is
        // empty after trimming and falls to the other branch.
        if (!password.isEmpty()) {
            const secret::ProtectResult sealed = secret::protect(password);
            if (!sealed.ok())
                return { sealed.error, {} };
            passwords[i] = sealed.text;
        } else {
            // Never emptied, never sealed again with another key: the right key file brings it back.
            passwords[i] = values.logins[i].sealedPassword;
        }
    }
    if (!result.unwritable.isEmpty())
        result.error = files::unwritableMessage(QStringLiteral("ログインID"), result.unwritable);

    putBool(*m_settings, target.path, values.targetBlank);
    putInt(*m_settings, svindex.path, values.svindex);
    putBool(*m_settings, target2.path, values.targetBlank2);
    putInt(*m_settings, rdoCmode.path, values.copyMode == 2 ? 2 : 1);
    putBool(*m_settings, useftp, values.useFtp);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!keepStoredId[i])
            m_settings->setValue(keyPath(kServices[i].section, idKey), ids[i]);
        // With neither a password nor a sealed text this stores an empty text, which is how
        // clearing the box removes a saved password.
        m_settings->setValue(keyPath(kServices[i].section, passwordKey), passwords[i]);
    }
    putInt(*m_settings, windowTop.path, values.window.top);
    putInt(*m_settings, windowLeft.path, values.window.left);
    putInt(*m_settings, windowHeight.path, values.window.height);
    putInt(*m_settings, windowWidth.path, values.window.width);
    const files::SaveResult synced = syncResult(*m_settings);
    // A failed sync outranks the ID message, because then none of the values can be counted on as
    // saved. Otherwise the result is either that message or a plain success.
    return synced.ok() ? result : synced;
}

// Empty both for a kind that is not remembered and for one with no folder stored yet.
QString SettingsStore::lastFolder(prompts::FileKind kind) const
{
    const char* key = folderKey(kind);
    return key ? m_settings->value(keyPath(foldersSection, key)).toString() : QString();
}

void SettingsStore::rememberFolder(prompts::FileKind kind, const QString& folder)
{
    // A folder that cannot be remembered costs the user a click next time, nothing more.
    if (const char* key = folderKey(kind)) {
        m_settings->setValue(keyPath(foldersSection, key), folder);
        m_settings->sync();
    }
}

QString SettingsStore::updateServer() const
{
    // Trimmed on reading because writeUpdateServer stores the address exactly as given; an address
    // of blanks alone therefore counts as none.
    return m_settings->value(QLatin1String(updateServerKey)).toString().trimmed();
}

files::SaveResult SettingsStore::writeUpdateServer(const QString& address)
{
    m_settings->setValue(QLatin1String(updateServerKey), address);
    return syncResult(*m_settings);
}

// With three entries, a stored 2 stays 2 while 3 becomes -1, as after a server was removed. An
// empty list gives -1 for any stored value.
int selectorPositionFromStored(int stored, int count)
{
    return stored >= 0 && stored < count ? stored : -1;
}

// Uses the same bounds as selectorPositionFromStored, so a position stored here comes back
// unchanged as long as the list keeps its length.
int storedSelectorPosition(int selected, int count)
{
    if (count <= 0 || selected < 0 || selected >= count)
        return -1;
    return selected;
}

std::optional<Placement> restoredPlacement(const Placement& stored)
{
    // Only the top decides. A stored top of 10 with a left of -99 still counts as a placement, and
    // the left becomes 0 below; a top of -50 is raised to 0 as well.
    if (stored.top <= -99)
        return std::nullopt;
    // The size comes back as it was stored. Adding a frame allowance here, as an older rule did,
    // made the window grow with every run.
    return Placement { std::max(stored.top, 0), std::max(stored.left, 0), stored.height, stored.width };
}

} // namespace settings
