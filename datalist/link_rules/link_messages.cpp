// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_rules/link_messages.h"

namespace linkcheck::msg {

// Puts together those messages of the link check that carry values, from counts and lines the
// caller has already worked out.
QString linkCheckDone(int broken, int suspect, const QStringList& turnedBad)
{
    // A message box breaks the line at "\n".
    QString text = QStringLiteral("チェック完了\nリンク切れ件数: %1件").arg(broken);
    // The broken count is shown even at 0; this line appears only when there is something to look
    // at.
    if (suspect > 0)
        text += QStringLiteral("\n要確認件数: %1件").arg(suspect);
    if (!turnedBad.isEmpty())
        text += QStringLiteral("\n\n") + changedSinceHeading.toString() + QStringLiteral(":\n")
            + turnedBad.join(QLatin1Char('\n'));
    return text;
}

QString unreadablePatterns(const QString& file, const QStringList& badLines)
{
    // Both values go in through one arg() call: with two chained calls, a "%2" inside the file
    // name would be taken for the place of the bad lines.
    return QStringLiteral("要確認ルール (%1) の次の行は読めないため使いません.\n%2")
        .arg(file, badLines.join(QLatin1Char('\n')));
}

QString historyUnwritable(const QString& file)
{
    return QStringLiteral("リンクチェックの履歴を保存できませんでした (%1).").arg(file);
}

} // namespace linkcheck::msg
