// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The texts the user sees from the navigator's auto-login and the e-book list. The navigator and
// the tests take them from here, so a text is spelled once.

#include "core/shared/messages.h"

#include <QStringView>

namespace navigator::msg {

// The service's message prefix, this separator, then the rest.
inline constexpr QStringView prefixSeparator = u"：";
// An empty ID box: the box's own label ("ログインID", "メールアドレス") before this ending.
inline constexpr QStringView idMissingEnding = u"を入力してください.";
inline constexpr QStringView passwordMissingEnding = u"ログインパスワードを入力してください.";
// Beside the login button while the service's login runs.
inline constexpr QStringView loggingIn = u"ログイン中…";
inline constexpr QStringView loginFailed = u"ログインできません.";
// The e-book list's OK with no row chosen.
using shared::msg::notSelected;

} // namespace navigator::msg
