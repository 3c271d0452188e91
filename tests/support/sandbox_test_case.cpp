// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/support/sandbox_test_case.h"

#include <QTest>

namespace test_support {

void SandboxTestCase::initTestCase()
{
    m_env = loadSandboxEnv();
    QVERIFY2(m_env, "the local test host is not running (LINTRAVO_SANDBOX)");
}

} // namespace test_support
