// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/capture_target.h"

#include "core/main_window/tabs/shorten_tab.h"
#include "core/main_window/tfrm_main.h"
#include "core/widgets/cb_edit_ex.h"

namespace navigator {

void putIntoShortening(TfrmMain& window, const QString& link, const QString& memo)
{
    // Replaces whatever the two fields held. eTinyURL is left alone here; bGetUrlClick clears it
    // before the capture.
    window.shortenTab().eOrgURL()->setText(link);
    window.shortenTab().eBiko()->setText(memo);
    window.showShorteningPage();
}

} // namespace navigator
