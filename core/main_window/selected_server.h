// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "core/shared/server_selection.h"

class TfrmMain;

namespace shared {

// The selector cboSelectSV of the window and the row of the server list it names.
ServerSelection selectedServer(const TfrmMain& window);

} // namespace shared
