// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The per-user settings store, QSettings("vomra", "ltrvo"). Every section, key and default lives
// in settings_store.cpp's one table; nothing else spells a key. Every value is stored as text:
// integers in decimal, booleans as "1"/"0". Login IDs are scrambled with text::XorText on their
// CP932 bytes and stored as base64 of the result (a scrambled byte may be zero, which a plain text
// value would cut off); passwords are stored in the protected form of platform/secret.h.

#include "core/files/file_result.h"
#include "platform/folder_memory.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class QSettings;

namespace settings {

inline constexpr int kServiceCount = 8;

// The eight affiliate services in the order of reading and writing, with their boxes.
struct ServiceKeys
{
    const char* section;
    const char* idBox; // objectName of the login ID box
    const char* passwordBox; // objectName of the password box
    const char16_t* page; // caption of the service's page, as the user knows the service
};
extern const std::array<ServiceKeys, kServiceCount> kServices;

struct ServiceLogin
{
    QString id;
    QString password;
    // A stored password that did not decrypt (the key file is missing or another one): its
    // stored text, written back unchanged while password stays empty.
    QString sealedPassword = {};
    bool operator==(const ServiceLogin&) const = default;
};

// The main window's outer geometry as stored ("WINDOW").
struct Placement
{
    int top = -99;
    int left = -99;
    int height = 700;
    int width = 800;
    bool operator==(const Placement&) const = default;
};

// Plain values for the controls; the window maps them to its controls and back.
struct Values
{
    bool targetBlank = false; // "config"/"target"   -> chkTargetBlank
    int svindex = 0; // "config"/"svindex"  -> cboSelectSV position, -1 for none
    bool targetBlank2 = false; // "config"/"target2"  -> chkTargetBlank2
    int copyMode = 1; // "config"/"rdoCmode": 2 selects rdoCmode2, anything else rdoCmode1
    bool useFtp = true; // "config"/"useftp": written only, always ticked
    std::array<ServiceLogin, kServiceCount> logins; // in kServices order
    Placement window;
    bool operator==(const Values&) const = default;
};

// The disclosure choices of the tags: "config/tagrel" and "config/taglabel" hold the position of
// the choice in its list (0, none, when missing or not a number), "config/taglabeltext" the own
// label.
struct TagDisclosureChoice
{
    int rel = 0;
    int label = 0;
    QString ownLabel;
    bool operator==(const TagDisclosureChoice&) const = default;
};

struct ReadResult
{
    Values values;
    files::LoadReport report; // values that could not be read and took their default
    // Page captions of the services whose password did not decrypt, in kServices order.
    QStringList unreadablePasswords;
};

class SettingsStore final : public prompts::FolderMemory
{
public:
    // The user's store: QSettings("vomra", "ltrvo").
    SettingsStore();
    // Any QSettings, for tests.
    explicit SettingsStore(std::unique_ptr<QSettings> settings);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Read_ini's store side: every value with its default when missing or unreadable.
    ReadResult read() const;

    // Read_ini step 3: "svindex" written back at once.
    files::SaveResult writeSelectorPosition(int position);

    // Save_ini's store side. IDs and passwords are trimmed of leading and trailing bytes 0 to 32
    // before they are stored; an empty one is stored as an empty text, or as its sealed text
    // when it has one. Nothing is written when an
    // ID has a character without a CP932 form or a password cannot be protected.
    files::SaveResult write(const Values& values);

    // Base address (scheme and host) of the update server of the version check, "config/upserver";
    // empty, the default, when the user has set none, and then nothing is ever requested from it.
    // It must be an https:// address: the version check asks nothing of any other.
    QString updateServer() const;
    files::SaveResult writeUpdateServer(const QString& address);
    // "config/csvguard": the CSV export of the data list writes a value that a spreadsheet would
    // run as a formula as text. On unless the store holds "0".
    bool csvFormulaGuard() const;
    files::SaveResult writeCsvFormulaGuard(bool on);
    TagDisclosureChoice tagDisclosure() const;
    files::SaveResult writeTagDisclosure(const TagDisclosureChoice& choice);
    // "linkcheck/browser_agent": the link check asks as a current desktop browser with
    // Accept-Language ja, not with the program's own headers. On unless the store holds "0".
    bool linkCheckBrowserAgent() const;
    files::SaveResult writeLinkCheckBrowserAgent(bool on);
    // The link check's host tables: plain texts of the section "linkcheck", whose keys and
    // defaults the link check keeps in one table of its own. Empty when the store has none.
    QString readLinkCheckText(const char* key) const;
    files::SaveResult writeLinkCheckText(const char* key, const QString& value);
    // The navigator's address settings: plain texts of the section "navigator", whose keys and
    // defaults the navigator keeps in one table of its own. Empty when the store has none.
    QString readNavigatorText(const char* key) const;
    files::SaveResult writeNavigatorText(const char* key, const QString& value);
    // The folder each kind of file dialog last chose a file in, section "folders".
    QString lastFolder(prompts::FileKind kind) const override;
    void rememberFolder(prompts::FileKind kind, const QString& folder) override;

private:
    std::unique_ptr<QSettings> m_settings;
};

// The scramble key, a single character fixed when the program is built.
char scrambleKey();

// Scrambles a login ID to its stored text; nullopt when it has a character without a CP932 form.
std::optional<QString> scrambleId(const QString& id, QString* unwritable = nullptr);
// Unscrambles a stored ID; nullopt when the stored text is not in the scrambled form.
std::optional<QString> unscrambleId(const QString& stored);

// Read_ini step 2: the selector position for a stored "svindex" when the selector has count > 0
// entries; -1 (no server selected) when it lies outside the list.
int selectorPositionFromStored(int stored, int count);
// Read_ini step 3 and Save_ini step 2: what "svindex" stores for the selector.
int storedSelectorPosition(int selected, int count);

// Read_ini step 8: where the window goes (top and left of its frame, its inner size), or nullopt
// to keep the designed size centred.
// Only a stored top above -99 counts: top and left at least 0, the stored size.
std::optional<Placement> restoredPlacement(const Placement& stored);

} // namespace settings
