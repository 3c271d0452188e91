// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The texts that several pages show in the same words: the selected server, the scripts that
// do not answer or refuse the login, the CSV file dialog and a file that cannot be written.
// Each subsystem's own table names these, so a shared text is spelled once.

#include <QString>
#include <QStringView>

namespace shared::msg {

// Operations on the selected server.
inline constexpr QStringView noServer = u"サーバーが一件も登録されていません.";
inline constexpr QStringView notSelected = u"選択されていません.";

// The scripts on the selected server.
inline constexpr QStringView scriptNotRunning = u"選択されたサーバー上の短縮スクリプトは動作していません...";
inline constexpr QStringView loginError = u"ログインエラー";

// A CSV file chosen in a file dialog.
inline constexpr QStringView csvFilter = u"csvファイル(*.csv)";
inline constexpr QStringView csvSuffix = u"csv";

// A file the user chose cannot be written.
inline constexpr QStringView saveFailed
    = u"セーブ失敗..書き込み禁止領域への保存もしくは既に他のアプリにより開かれています";

// Why the box "「取得」「更新」をFTPモードで行う（推奨）" is ticked and cannot be changed.
inline constexpr QStringView ftpModeFixed
    = u"「取得」「更新」はいつもFTPモードで行います.\n"
      u"サーバー上のデータファイルをFTPで直接読み書きする確実な方法なので, 切り替えはできません.";

// The hint of the shortening page while no server is registered, and its button.
inline constexpr QStringView noServerHint
    = u"短縮サーバーがまだ登録されていません. 「サーバー登録」のページで短縮サーバーを登録してください.";
inline constexpr QStringView openServerPage = u"サーバー登録を開く";

// Notes in the status bar after an action that shows nothing else.
inline constexpr QStringView copied = u"クリップボードにコピーしました.";
inline constexpr QStringView imageCopied = u"画像をクリップボードにコピーしました.";
inline QString saved(const QString& path)
{
    return QStringLiteral("%1 に保存しました.").arg(path);
}

} // namespace shared::msg
