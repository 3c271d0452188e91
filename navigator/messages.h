// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The texts the user sees from the navigator's auto-login and the e-book list. The navigator and
// the tests take them from here, so a text is spelled once.

#include <QStringView>

namespace navigator::msg {

// An empty box: the service's message prefix, then one of these endings.
inline constexpr QStringView idMissingEnding = u"：ログインIDを入力してください.";
inline constexpr QStringView passwordMissingEnding = u"：ログインパスワードを入力してください.";
inline constexpr QStringView loginFailed = u"ログインできません.";
// The e-book list's OK with no row chosen.
inline constexpr QStringView notSelected = u"選択されていません.";

} // namespace navigator::msg
