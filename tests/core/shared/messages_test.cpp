// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The texts several pages share, spelled out as the user must see them.

#include "core/shared/messages.h"
#include "tests/support/text_table.h"

namespace {

namespace msg = shared::msg;

const TextRow kRows[] = {
    // The selected server.
    { "noServer", msg::noServer.toString(), u"サーバーが一件も登録されていません." },
    { "notSelected", msg::notSelected.toString(), u"選択されていません." },
    // Its scripts.
    { "scriptNotRunning", msg::scriptNotRunning.toString(),
        u"選択されたサーバー上の短縮スクリプトは動作していません..." },
    { "loginError", msg::loginError.toString(), u"ログインエラー" },
    // A CSV file in a file dialog.
    { "csvFilter", msg::csvFilter.toString(), u"csvファイル(*.csv)" },
    { "csvSuffix", msg::csvSuffix.toString(), u"csv" },
    // A file that cannot be written.
    { "saveFailed", msg::saveFailed.toString(),
        u"セーブ失敗..書き込み禁止領域への保存もしくは既に他のアプリにより開かれています" },
    { "ftpModeFixed", msg::ftpModeFixed.toString(),
        u"「取得」「更新」はいつもFTPモードで行います.\n"
        u"サーバー上のデータファイルをFTPで直接読み書きする確実な方法なので, 切り替えはできません." },
    // The hint while no server is registered.
    { "noServerHint", msg::noServerHint.toString(),
        u"短縮サーバーがまだ登録されていません. 「サーバー登録」のページで短縮サーバーを登録してください." },
    { "openServerPage", msg::openServerPage.toString(), u"サーバー登録を開く" },
    // Status bar notes.
    { "copied", msg::copied.toString(), u"クリップボードにコピーしました." },
    { "imageCopied", msg::imageCopied.toString(), u"画像をクリップボードにコピーしました." },
    { "saved", msg::saved(QStringLiteral("/home/u/一覧.csv")), u"/home/u/一覧.csv に保存しました." },
};

INSTANTIATE_TEST_SUITE_P(Shared, UserText, testing::ValuesIn(kRows), userTextName);

} // namespace
