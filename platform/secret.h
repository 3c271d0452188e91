// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Passwords kept in local files and the settings store are sealed with a per-user random key
// (libsodium crypto_secretbox). The printable form is kPrefix followed by base64 of nonce and
// cipher text, so a reader tells a protected value from a plain or scrambled one by its prefix.

#include <QString>
#include <QStringView>

namespace secret {

inline constexpr char16_t kPrefix[] = u"LTSEC1:";

// Folder that holds the key file "ltrvo.key"; by default the per-user config folder
// (<generic config>/vomra). Tests point it at a temporary folder. Changing it drops the cached key.
void setKeyFolder(const QString& folder);
QString keyFolder();

// True when the value carries the protected prefix (whether or not it decrypts).
bool isProtected(QStringView value);

struct ProtectResult
{
    QString text; // the printable protected form
    QString error; // user-facing reason when the key could not be made or read
    bool ok() const { return error.isEmpty(); }
};

// Seals plain (UTF-8) with the user's key, creating the key (mode 0600) on first use.
ProtectResult protect(const QString& plain);

struct UnprotectResult
{
    enum class Status
    {
        Plain,
        Decrypted,
        Failed
    };
    // Decrypted: the plain text. Plain (no prefix) and Failed (prefix but it does not decrypt,
    // e.g. another user's key): the stored value unchanged, taken as plain text.
    QString text;
    Status status = Status::Plain;
};

UnprotectResult unprotect(const QString& stored);

// Why a protected value does not decrypt, for the user: this user's key file is missing, cannot
// be read or is damaged, or it is another key than the one the value was sealed with.
QString unreadableReason();

} // namespace secret
