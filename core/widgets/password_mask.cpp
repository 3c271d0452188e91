// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "core/widgets/password_mask.h"

#include <QLineEdit>

namespace widgets {

void maskWithStars(QLineEdit& box)
{
    box.setEchoMode(QLineEdit::Password);
    // Inside a window with a style sheet of its own, a box not yet polished takes a sheet of its
    // own only at the window's next style change: polished first, it takes it at once.
    box.ensurePolished();
    box.setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

} // namespace widgets
