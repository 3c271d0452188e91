// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

namespace short_url {

// The short string of a short URL in either form: after its last "/", or after "surl=" where
// the server does not rewrite; only its leading lowercase letters and digits, so that it can
// name a file. Empty when there are none.
QString fileShortString(const QString& shortUrl);

} // namespace short_url
