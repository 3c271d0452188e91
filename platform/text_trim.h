// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The program's plain trim on QString; text::PlainTrim (platform/text) is the same rule on bytes and
// stays there because the byte helpers build without Qt.

#include <QChar>
#include <QString>

namespace text {

// Leading and trailing characters of code 0 to 32 (control characters and the blank) removed.
// Unlike QString::trimmed, U+00A0, U+3000 and the other Unicode spaces stay.
QString plainTrimmed(const QString& text);

// Leading and trailing characters for which drop is true removed.
QString trimmedWhere(const QString& text, bool (*drop)(QChar));

} // namespace text
