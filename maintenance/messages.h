// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The texts the user sees from the version check. The check and the tests take them from here,
// so a text is spelled once.

#include <QString>
#include <QStringView>

namespace maintenance::msg {

inline constexpr QStringView noUpdateServer = u"更新サーバーが設定されていません.";
// The setting names something other than an https:// address.
QString updateServerNotHttps(const QString& setting);
inline constexpr QStringView noNewVersion = u"新しいバージョンはありません.";
inline constexpr QStringView updateCaption = u"更新";
inline constexpr QStringView updateQuestion = u"新しいバージョンがあります. 更新しますか？";
// The updater could not be started: its file name and where the new version can be fetched.
QString updaterNotStarted(const QString& updater, const QString& updateFolder);

} // namespace maintenance::msg
