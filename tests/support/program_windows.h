// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "app/application_windows.h"
#include "app/window_settings.h"
#include "platform/recording_prompts.h"
#include "tests/support/settable_clock.h"
#include "tests/support/window_controls.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace settings {
class SettingsStore;
}

namespace test_support {

// The program's windows as the window tests meet them: built through ApplicationWindows as the
// program builds them, in a working folder of their own, with recorded prompts, a clock the test
// may set (the machine's until then) and the test's waits and ports. The settings are a file in
// the working folder, or the user's store for tests that write it themselves.
class ProgramWindows final
{
public:
    enum class Store
    {
        WorkFolder, // settings.ini in the working folder
        User, // QSettings("vomra", "ltrvo")
    };

    explicit ProgramWindows(Store store = Store::WorkFolder);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // A fresh set of windows over this folder, prompts, clock and store, for a test that starts
    // the program more than once.
    std::unique_ptr<ApplicationWindows> build(const WindowSettings& settings = {});
    // Builds the set this fixture keeps (ending the one before, as an exit does).
    ApplicationWindows& open(const WindowSettings& settings = {});
    // Ends the kept set: FormDestroy runs and the lists and settings are written.
    void close();
    // Shows the main window and waits until it is active; false when it did not become so.
    bool showActive();

    ApplicationWindows& windows() const { return *m_windows; }
    TfrmMain& window() const { return m_windows->frmMain(); }
    template<typename T> T* find(const char* name) const { return control<T>(window(), name); }

    QString workFolder() const { return m_work.path(); }
    QString workPath(const QString& relative) const { return m_work.filePath(relative); }
    prompts::RecordingPrompts& prompts() { return m_prompts; }
    SettableClock& clock() { return m_clock; }
    // Null for Store::User.
    settings::SettingsStore* settingsStore() const { return m_settings.get(); }

private:
    QTemporaryDir m_work;
    prompts::RecordingPrompts m_prompts;
    SettableClock m_clock;
    std::unique_ptr<settings::SettingsStore> m_settings;
    std::unique_ptr<ApplicationWindows> m_windows;
};

} // namespace test_support
