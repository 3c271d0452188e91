// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The browser engine's start set-up: its language flag and which of its reports stay quiet.

#include "core/startup/browser_engine.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserEngine, JapaneseIsAddedUnlessALanguageIsNamed)
{
    EXPECT_EQ(startup::withJapaneseLanguage(""), "--lang=ja");
    EXPECT_EQ(startup::withJapaneseLanguage("--disable-gpu "), "--disable-gpu --lang=ja");
    EXPECT_EQ(startup::withJapaneseLanguage("--lang=de --disable-gpu"), "--lang=de --disable-gpu");
    // A flag that merely starts alike is not a language.
    EXPECT_EQ(startup::withJapaneseLanguage("--language-x"), "--language-x --lang=ja");
}

TEST(BrowserEngine, OnlyTheStartReportIsQuiet)
{
    const QString sandbox = QStringLiteral("Sandboxing disabled by user.");
    EXPECT_TRUE(
        startup::isEngineStartReport(QtInfoMsg, "qt.webenginecontext", QStringLiteral("\n\nGL Type")));
    EXPECT_TRUE(startup::isEngineStartReport(QtInfoMsg, "default", sandbox));
    EXPECT_FALSE(startup::isEngineStartReport(QtWarningMsg, "qt.webenginecontext", QStringLiteral("failed")));
    EXPECT_FALSE(startup::isEngineStartReport(QtWarningMsg, "default", sandbox));
    EXPECT_FALSE(startup::isEngineStartReport(QtInfoMsg, "default", QStringLiteral("something else")));
    EXPECT_FALSE(startup::isEngineStartReport(QtInfoMsg, nullptr, QStringLiteral("x")));
}

} // namespace
