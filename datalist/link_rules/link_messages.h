// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The texts of the link check that the user sees; the window and the tests take them from here.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace linkcheck::msg {

// The entry of a row's context menu that dismisses its mark.
inline constexpr QStringView ignoreWarningEntry = u"この警告を無視";
inline constexpr QStringView changedSinceHeading = u"前回のチェックから変わったもの";

// "チェック完了\nリンク切れ件数: n件", then the count of rows worth a look when there are any,
// then what went from good to bad since the last check when anything did.
QString linkCheckDone(int broken, int suspect, const QStringList& turnedBad);

QString unreadablePatterns(const QString& file, const QStringList& badLines);
QString historyUnwritable(const QString& file);

} // namespace linkcheck::msg
