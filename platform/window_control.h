// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>
#include <QString>

namespace ui {

// The control of that name in a window, which is built with every control that the pages
// attached to it look up.
template<typename Control> Control* windowControl(const QObject& window, const char* name)
{
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    Q_ASSERT_X(found, "windowControl", name);
    return found;
}

} // namespace ui
