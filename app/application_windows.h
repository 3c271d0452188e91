// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "core/main_window/tfrm_main.h"
#include "server/client/script_client.h"

#include <memory>

// The program's windows and what they share, wired together: the main window, the six dialogs
// in their order of creation, the main window's script client (IdHTTP1) and the pages of the
// later subsystems attached to the main window's controls. The program and the window tests
// build the same thing.
class ApplicationWindows final
{
public:
    explicit ApplicationWindows(const MainWindowContext& context);
    ~ApplicationWindows();
    ApplicationWindows(const ApplicationWindows&) = delete;
    ApplicationWindows& operator=(const ApplicationWindows&) = delete;

    TfrmMain& frmMain() const { return *m_frmMain; }
    ScriptClient& IdHTTP1() { return m_IdHTTP1; }

private:
    // Declared first: every window's handlers use it, so it outlives them all.
    ScriptClient m_IdHTTP1;
    // The dialogs and pages are its children, destroyed after its FormDestroy.
    std::unique_ptr<TfrmMain> m_frmMain;
};
