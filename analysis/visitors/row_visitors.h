// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <functional>

class ScriptClient;
class TfrmMain;
class VisitorsDialog;

namespace analysis {

// The entry "参照元・ブラウザ" of the data list's row menu: fetches the current row's access log
// once (fetchCurrentRowLog, which tells a refusal and calls setBusy), learns the address the
// server sees the program at as the user's own, and shows the breakdown of its visitors in the
// dialog until the user closes it.
void showCurrentRowVisitors(TfrmMain& window, ScriptClient& client, VisitorsDialog& visitors,
    const std::function<void(bool busy)>& setBusy);

} // namespace analysis
