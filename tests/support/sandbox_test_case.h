// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "tests/sandbox/sandbox_env.h"

#include <QObject>

#include <optional>

namespace test_support {

// The common start of a Qt Test class that meets the local test host: its values are read once
// before the first test, and the run fails at once when the host is not running.
class SandboxTestCase : public QObject
{
    Q_OBJECT

protected:
    const SandboxEnv& env() const { return *m_env; }

protected slots:
    // A test class with a start of its own calls this one first.
    void initTestCase();

private:
    std::optional<SandboxEnv> m_env;
};

} // namespace test_support
