// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Memo and category as the scripts store them in the data list: HTML-escaped, with the five
// character references of PHP's htmlspecialchars with ENT_QUOTES. The data page shows and edits
// the text and writes an edited value back in the same form. No widgets.

#include <QString>

namespace datalist {

// The text of a stored value: each of "&amp;", "&lt;", "&gt;", "&quot;", "&#039;" (and the
// equivalent "&#39;", "&apos;") becomes its character, in one pass, so "&amp;lt;" gives "&lt;".
// Anything else stays as it is, an older value that was stored unescaped included.
QString shownText(const QString& stored);

// The stored form of a text, exactly as the scripts write it.
QString storedText(const QString& shown);

} // namespace datalist
