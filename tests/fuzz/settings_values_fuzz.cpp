// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The values of the settings store on any text: a stored ID either reads as a text that stores
// back to the same ID, or is refused; a protected value either opens or is kept as stored; and a
// whole settings file of any bytes reads without harm.

#include "core/settings/settings_store.h"
#include "platform/codepage.h"
#include "platform/secret.h"
#include "tests/fuzz/fuzz_key.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::useOwnKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input input(data, size);
    const std::size_t mode = input.number() % 3;
    const std::string bytes = input.rest();

    if (mode == 0) {
        // A stored ID.
        const QString stored = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (const std::optional<QString> id = settings::unscrambleId(stored); id && !id->isEmpty()) {
            const std::optional<QString> again = settings::scrambleId(*id);
            fuzz::check(again.has_value() && settings::unscrambleId(*again) == id);
        }
        // Any text of the code page scrambles and comes back.
        if (const std::optional<QString> text = codepage::fromCp932Strict(bytes); text && !text->isEmpty()) {
            const std::optional<QString> scrambled = settings::scrambleId(*text);
            fuzz::check(scrambled.has_value() && settings::unscrambleId(*scrambled) == text);
        }
        return 0;
    }
    if (mode == 1) {
        // A stored password.
        const QString stored = QString::fromUtf16(secret::kPrefix) + QString::fromUtf8(bytes);
        const secret::UnprotectResult opened = secret::unprotect(stored);
        fuzz::check(opened.status == secret::UnprotectResult::Status::Failed && opened.text == stored);
        const secret::ProtectResult sealed = secret::protect(QString::fromUtf8(bytes));
        fuzz::check(sealed.ok() && secret::unprotect(sealed.text).text == QString::fromUtf8(bytes));
        return 0;
    }
    // A whole settings file.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ltrvo.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    settings::SettingsStore store(std::make_unique<QSettings>(path, QSettings::IniFormat));
    const settings::ReadResult read = store.read();
    for (const settings::ServiceLogin& login : read.values.logins)
        fuzz::check(login.password.isEmpty() || login.sealedPassword.isEmpty());
    return 0;
}
