// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace test_support {

// The password boxes of a window (not of the dialogs it owns), sorted by name, each as its name when it shows one "*" per
// character typed, else as "name: what it shows". The boxes are left empty.
inline QStringList passwordBoxesShownMasked(QWidget& window)
{
    QStringList boxes;
    for (QLineEdit* box : window.findChildren<QLineEdit*>()) {
        if (box->echoMode() != QLineEdit::Password || box->window() != window.window())
            continue;
        box->setText(QStringLiteral("pass1"));
        const QString shown = box->displayText();
        box->clear();
        boxes << (shown == QStringLiteral("*****") ? box->objectName()
                                                   : box->objectName() + QStringLiteral(": ") + shown);
    }
    boxes.sort();
    return boxes;
}

} // namespace test_support
