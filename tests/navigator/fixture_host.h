// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The local stand-ins of the services' sites (fixture_sites.py) for one test binary, and the
// navigator page on a real main window (offscreen) that talks to them.
//
// FixtureHost::start must run before the first browser view exists: it points the engine's
// host resolver at the fixture (every "*.test" host on 127.0.0.1, every other host nowhere)
// and gives it a HOME whose certificate database trusts the fixture's test CA.

#include "core/main_window/tfrm_main.h"
#include "navigator/navigator_page.h"
#include "navigator/service_hosts.h"
#include "platform/recording_prompts.h"
#include "tests/support/program_windows.h"
#include "tests/support/window_controls.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

namespace navigator_test {

class FixtureHost final
{
public:
    FixtureHost() = default;
    ~FixtureHost();
    FixtureHost(const FixtureHost&) = delete;
    FixtureHost& operator=(const FixtureHost&) = delete;

    // Starts the sites and sets the engine's environment; false with a reason on failure.
    bool start(QString* failure);

    // Besides the sites: "plainonly.test" refuses HTTPS connections (its HTTP goes to the
    // sites), and "silent.test" accepts connections and never answers, so a load there never ends.
    static constexpr const char* kPlainOnlyHost = "plainonly.test";
    static constexpr const char* kSilentHost = "silent.test";

    // The hosts of the fixture sites ("www.infotop.test", ...).
    static navigator::ServiceHosts hosts();
    // Every form posted so far: {"host", "path", "form": {name: value}}.
    QList<QJsonObject> posts() const;
    // "GET https www.infotop.test/afi/auth/login" lines of every request so far.
    QStringList requests() const;
    void clearLogs() const;

private:
    QTemporaryDir m_state;
    QProcess m_process;
    QTcpServer m_silent;
};

// The program's windows with the navigator page in front, short waits, the fixture's hosts; one
// per test binary, reset between tests (a new browser engine per test would take seconds).
class NavigatorWindow final
{
public:
    NavigatorWindow();
    ~NavigatorWindow();

    ApplicationWindows& windows() { return m_program.windows(); }
    TfrmMain& window() { return m_program.window(); }
    NavigatorPage& page() { return m_program.windows().navigatorPage(); }
    prompts::RecordingPrompts& prompts() { return m_program.prompts(); }
    template<typename T> T* find(const char* name) const { return m_program.find<T>(name); }

    // Loads address in the main view and waits for its end, outside any auto-login.
    bool load(const QString& address);
    // Runs a script in the main view's page and waits for its result.
    QVariant run(const QString& script);
    // Forgets every cookie of the profile, so a test starts logged out everywhere.
    void forgetCookies();
    // As fresh for the next test: no history, no cookies, no prompts, the
    // test's wait settings, idle run state.
    void reset();

private:
    // The user's store, where the fixture's hosts were written.
    test_support::ProgramWindows m_program { test_support::ProgramWindows::Store::User };
};

// The wait settings of the tests: short, so a test of a failing wait takes a moment only.
inline constexpr int kTestTimeoutMs = 20000;
inline constexpr int kTestSettleMs = 50;
// How long the tests' own loads and scripts may take on a busy machine.
inline constexpr int kLoadTimeoutMs = 30000;
// For the auto-login: the settle time lets a page whose wait ended at the start of its load (Qt
// shows the new address at once) answer before the next step, as the full second does in the
// program.
inline constexpr int kLoginSettleMs = 250;

} // namespace navigator_test
