// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "app/window_settings.h"
#include "core/main_window/tfrm_main.h"
#include "server/client/script_client.h"

#include <memory>

// The program's windows and what they share, wired together: the main window, the six dialogs
// in their order of creation, the main window's script client (IdHTTP1) and the pages of the
// later subsystems attached to the main window's controls. The program and the window tests
// build the same thing; the tests give shorter waits through the settings.
class CapturePage;
class NavigatorPage;
class TfrmDouji;
class TfrmEbooks;
class TfrmPIC;
class TfrmSub1;
class VersionCheck;

class ApplicationWindows final
{
public:
    explicit ApplicationWindows(const MainWindowContext& context, const WindowSettings& settings = {});
    ~ApplicationWindows();
    ApplicationWindows(const ApplicationWindows&) = delete;
    ApplicationWindows& operator=(const ApplicationWindows&) = delete;

    TfrmMain& frmMain() const { return *m_frmMain; }
    ScriptClient& IdHTTP1() { return m_IdHTTP1; }
    // The dialogs and the navigator, children of the main window.
    TfrmSub1& frmSub1() const { return *m_frmSub1; }
    TfrmPIC& frmPIC() const { return *m_frmPIC; }
    TfrmDouji& frmDouji() const { return *m_frmDouji; }
    TfrmEbooks& frmEbooks() const { return *m_frmEbooks; }
    NavigatorPage& navigatorPage() const { return *m_navigatorPage; }
    CapturePage& capturePage() const { return *m_capturePage; }
    VersionCheck& versionCheck() const { return *m_versionCheck; }

private:
    // Declared first: every window's handlers use it, so it outlives them all.
    ScriptClient m_IdHTTP1;
    // The dialogs and pages are its children, destroyed after its FormDestroy.
    std::unique_ptr<TfrmMain> m_frmMain;
    TfrmSub1* m_frmSub1 = nullptr;
    TfrmPIC* m_frmPIC = nullptr;
    TfrmDouji* m_frmDouji = nullptr;
    TfrmEbooks* m_frmEbooks = nullptr;
    NavigatorPage* m_navigatorPage = nullptr;
    CapturePage* m_capturePage = nullptr;
    VersionCheck* m_versionCheck = nullptr;
};
