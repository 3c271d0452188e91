// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/messages.h"

namespace datalist::msg {

// Puts counts and URLs into the fixed Japanese templates of the messages that vary.
QString countProgress(int done, int total)
{
    return QStringLiteral("アクセス数取得中 %1 / %2").arg(done).arg(total);
}

QString checkingUrls(int inFlight, const QString& oneOpen)
{
    // The URL goes in last: a "%2" among its escapes would otherwise be taken for a place marker
    // by the next arg.
    return QStringLiteral("(%1件) %2").arg(inFlight).arg(oneOpen);
}

QString keptAddedEntries(int count)
{
    return QStringLiteral("取得後にサーバーへ追加された短縮データ%1件は、削除せずに残しました.").arg(count);
}

QString noBrowser(const QString& url)
{
    return QStringLiteral(
        "ブラウザーを開けませんでした. 既定のブラウザーが設定されているか確かめてください.\n%1")
        .arg(url);
}

} // namespace datalist::msg
