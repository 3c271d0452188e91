// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "maintenance/messages.h"

namespace maintenance::msg {

// Builds the version-check messages that carry values known only at run time.
QString updateServerNotHttps(const QString& setting)
{
    return QStringLiteral("更新サーバーは https:// で始まるアドレスで設定してください.\n%1").arg(setting);
}

QString updaterNotStarted(const QString& updater, const QString& updateFolder)
{
    // Both values go into one arg call, so a "%2" inside updater is not replaced.
    return QStringLiteral(
        "更新プログラム %1 を起動できません.\n新しいバージョンは次のアドレスにあります:\n%2")
        .arg(updater, updateFolder);
}

} // namespace maintenance::msg
