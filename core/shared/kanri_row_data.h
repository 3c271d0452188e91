// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// One row of the data list LvKanri as plain data: what the main window shows and every tool of
// the data page reads and writes. A list holds tens of thousands of them, so a row keeps only its
// texts and, rarely, the bytes behind one of them.

#include "core/shared/kanri_columns.h"

#include <string>
#include <vector>

namespace datalist {

struct KanriRow
{
    KanriTexts texts;
    // People's visits (kHumanCountColumn), shown beside the count; no field of the list's lines.
    QString humanCount;

    // The bytes a column's text was decoded from, where the text does not give them back (a field
    // that is no valid UTF-8, a memo stored unescaped by an older program); while its text is
    // unchanged, the upload writes these bytes back instead. Almost every row has none.
    struct StoredBytes
    {
        int column = 0;
        std::string bytes;
        bool operator==(const StoredBytes&) const = default;
    };
    std::vector<StoredBytes> stored;

    // The bytes kept for the column, or null.
    const std::string* storedBytes(int column) const
    {
        for (const StoredBytes& field : stored)
            if (field.column == column)
                return &field.bytes;
        return nullptr;
    }

    bool operator==(const KanriRow&) const = default;
};

// The text the row shows in a column, the stored ones and people's visits alike.
inline const QString& cellText(const KanriRow& row, int column)
{
    return column == kHumanCountColumn ? row.humanCount : row.texts[static_cast<std::size_t>(column)];
}
inline QString& cellText(KanriRow& row, int column)
{
    return column == kHumanCountColumn ? row.humanCount : row.texts[static_cast<std::size_t>(column)];
}

} // namespace datalist
