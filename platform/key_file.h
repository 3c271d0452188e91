// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Placing a new key file: it appears whole or not at all, and never over a key that another
// process has just placed. Used by secret.cpp.

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace secret::detail {

// The platform's way: on Unix a temporary file made with mode 0600 and hard-linked into place; on
// other systems placeKeyByRename.
bool placeKeyFile(const QString& path, QByteArrayView key);

// Written to a temporary file beside path, flushed to disk, then renamed to path; a rename never
// replaces an existing file. A crash at any moment leaves either no key or the whole key.
// afterWrite, when set, runs once the temporary file is complete (tests look there).
bool placeKeyByRename(
    const QString& path, QByteArrayView key, const std::function<void(const QString& temp)>& afterWrite = {});

} // namespace secret::detail
