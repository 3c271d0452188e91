// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The data list LvKanri of a main window, reached by the tests through its model.

#include "core/main_window/tabs/kanri_model.h"
#include "tests/support/window_controls.h"

#include <QTreeView>

namespace test_support {

inline datalist::KanriModel& kanriRows(const QObject& window)
{
    auto* model = qobject_cast<datalist::KanriModel*>(control<QTreeView>(window, "LvKanri")->model());
    if (!model)
        qFatal("LvKanri shows no data list");
    return *model;
}

// A row with only its short URL, as a test puts one in to see whether the list is emptied.
inline void addKanriRow(const QObject& window, const QString& shortUrl)
{
    datalist::KanriRow row;
    row.texts[datalist::kShortUrlColumn] = shortUrl;
    kanriRows(window).appendRow(std::move(row));
}

} // namespace test_support
