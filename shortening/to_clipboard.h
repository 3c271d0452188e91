// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

namespace shortening {

// What every copy button does: empties the clipboard, then puts the text on it as plain text.
void toClipboard(const QString& text);

} // namespace shortening
