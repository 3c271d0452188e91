// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/widgets/status_note.h"

#include <QMainWindow>
#include <QStatusBar>

namespace widgets {

// Climbs the parent chain, starting at the widget itself, and shows the text in the first
// QMainWindow it meets.
void showStatusNote(const QWidget& from, const QString& text)
{
    for (const QWidget* widget = &from; widget; widget = widget->parentWidget()) {
        if (auto* window = qobject_cast<const QMainWindow*>(widget)) {
            // statusBar() creates the bar if the window has none.
            window->statusBar()->showMessage(text, kStatusNoteMs);
            return;
        }
    }
}

} // namespace widgets
