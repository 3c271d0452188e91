// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "platform/text_trim.h"

namespace text {

// Trims a QString from both ends: plainTrimmed hands its test to trimmedWhere, which moves two
// indexes inwards until the test fails or they meet, then copies the part between.
QString plainTrimmed(const QString& text)
{
    return trimmedWhere(text, [](QChar c) { return c.unicode() <= 32; });
}

QString trimmedWhere(const QString& text, bool (*drop)(QChar))
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && drop(text.at(first)))
        ++first;
    while (last > first && drop(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

} // namespace text
