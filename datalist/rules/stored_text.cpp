// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/stored_text.h"

#include <algorithm>
#include <array>

namespace datalist {

namespace {

struct Reference
{
    const char16_t* name;
    QChar character;
};

// The references the scripts write, and two spellings of the apostrophe that mean the same.
const std::array<Reference, 7> kReferences = { {
    { u"&amp;", u'&' },
    { u"&lt;", u'<' },
    { u"&gt;", u'>' },
    { u"&quot;", u'"' },
    { u"&#039;", u'\'' },
    { u"&#39;", u'\'' },
    { u"&apos;", u'\'' },
} };
// The ones the scripts write, each character's once.
const auto* const kWrittenEnd = kReferences.begin() + 5;

} // namespace

QString shownText(const QString& stored)
{
    QString shown;
    shown.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size();) {
        bool replaced = false;
        if (stored[i] == u'&') {
            for (const Reference& reference : kReferences) {
                const QString name = QString::fromUtf16(reference.name);
                if (QStringView(stored).mid(i).startsWith(name)) {
                    shown += reference.character;
                    i += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            shown += stored[i++];
    }
    return shown;
}

QString storedText(const QString& shown)
{
    QString stored;
    stored.reserve(shown.size());
    for (const QChar c : shown) {
        // The first reference of a character is the one the scripts write.
        const auto* reference = std::find_if(kReferences.begin(), kWrittenEnd,
            [c](const Reference& candidate) { return candidate.character == c; });
        if (reference != kWrittenEnd)
            stored += QString::fromUtf16(reference->name);
        else
            stored += c;
    }
    return stored;
}

} // namespace datalist
