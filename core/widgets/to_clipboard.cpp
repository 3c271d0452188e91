// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/widgets/to_clipboard.h"

#include "core/shared/messages.h"
#include "core/widgets/status_note.h"

#include <QClipboard>
#include <QGuiApplication>

namespace widgets {

// Replaces the clipboard's content with the text, then has showStatusNote look for the main window
// from the given widget and show the copied message.
void toClipboard(const QWidget& from, const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    showStatusNote(from, shared::msg::copied.toString());
}

} // namespace widgets
