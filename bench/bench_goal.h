// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The verdict of a benchmark: one GOAL line per goal, and an exit status that fails when a goal
// is missed or when what was timed gave a wrong result (a fast wrong answer meets no goal).

#include <cstdio>
#include <string>

class BenchGoals
{
public:
    // What was timed must have given this result; a wrong one is told and fails the run.
    void check(bool right, const std::string& what)
    {
        if (right)
            return;
        std::printf("WRONG RESULT: %s\n", what.c_str());
        m_failed = true;
    }

    void atMost(const char* name, double value, double goal, int decimals = 1)
    {
        report(name, value, "<=", goal, decimals, value <= goal);
    }

    void below(const char* name, double value, double goal, int decimals = 1)
    {
        report(name, value, "<", goal, decimals, value < goal);
    }

    void atLeast(const char* name, double value, double goal, int decimals = 2)
    {
        report(name, value, ">=", goal, decimals, value >= goal);
    }

    // 0 when every goal was met by right results.
    int exitCode() const
    {
        if (m_failed)
            std::printf("benchmark failed: a goal was missed or a result was wrong\n");
        return m_failed ? 1 : 0;
    }

private:
    void report(const char* name, double value, const char* op, double goal, int decimals, bool met)
    {
        std::printf("GOAL %s: %.*f (goal %s %g)%s\n", name, decimals, value, op, goal, met ? "" : " MISSED");
        m_failed = m_failed || !met;
    }

    bool m_failed = false;
};
