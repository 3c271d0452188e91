// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

class QString;
class QWidget;

namespace widgets {

// How long a note stays in the status bar, in milliseconds.
inline constexpr int kStatusNoteMs = 5000;

// Tells in the status bar of the main window that from belongs to (from a dialog: of the main
// window that owns it) that something has been done. Nothing when no main window owns from.
void showStatusNote(const QWidget& from, const QString& text);

} // namespace widgets
