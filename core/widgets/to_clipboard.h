// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

class QString;
class QWidget;

namespace widgets {

// What every copy button does: empties the clipboard, puts the text on it as plain text and says
// so in the status bar of from's main window.
void toClipboard(const QWidget& from, const QString& text);

} // namespace widgets
