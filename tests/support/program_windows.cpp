// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/support/program_windows.h"

#include "core/settings/settings_store.h"

#include <QSettings>
#include <QTest>

namespace test_support {

ProgramWindows::ProgramWindows(Store store)
{
    if (!m_work.isValid())
        qFatal("cannot make a working folder");
    // With Store::User, m_settings stays null, and build() hands that null on in the context.
    if (store == Store::WorkFolder)
        m_settings = std::make_unique<settings::SettingsStore>(
            std::make_unique<QSettings>(workPath(QStringLiteral("settings.ini")), QSettings::IniFormat));
}

// The windows go before the prompts, clock and store they use.
ProgramWindows::~ProgramWindows() = default;

std::unique_ptr<ApplicationWindows> ProgramWindows::build(const WindowSettings& settings)
{
    // The context holds plain pointers to this fixture's members, so a caller that keeps the
    // returned set must end it before the fixture goes.
    return std::make_unique<ApplicationWindows>(
        MainWindowContext { m_work.path(), &m_prompts, m_settings.get(), &m_clock }, settings);
}

ApplicationWindows& ProgramWindows::open(const WindowSettings& settings)
{
    // Assigning alone would build the new set while the old one still lived; resetting first lets
    // the old one finish writing its lists and settings.
    m_windows.reset();
    m_windows = build(settings);
    return *m_windows;
}

void ProgramWindows::close()
{
    m_windows.reset();
}

bool ProgramWindows::showActive()
{
    // window() dereferences the kept set, so open() must come first, and again after close().
    window().show();
    window().activateWindow();
    return QTest::qWaitForWindowActive(&window());
}

} // namespace test_support
