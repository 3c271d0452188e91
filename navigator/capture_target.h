// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

class TfrmMain;

namespace navigator {

// A captured link and its memo into eOrgURL and eBiko of the shortening page, and the main
// window switched to "短縮/管理" / "短縮処理", where the user starts the shortening.
void putIntoShortening(TfrmMain& window, const QString& link, const QString& memo);

} // namespace navigator
