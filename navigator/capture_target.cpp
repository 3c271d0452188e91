// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/capture_target.h"

#include "core/main_window/tfrm_main.h"

#include <QLineEdit>
#include <QTabWidget>

namespace navigator {

void putIntoShortening(TfrmMain& window, const QString& link, const QString& memo)
{
    window.findChild<QLineEdit*>(QStringLiteral("eOrgURL"))->setText(link);
    window.findChild<QLineEdit*>(QStringLiteral("eBiko"))->setText(memo);
    window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
    window.findChild<QTabWidget*>(QStringLiteral("PageControl2"))->setCurrentIndex(0);
}

} // namespace navigator
