// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Every text of the shortening page, the CSV batch, the three-way dialog and the image dialog,
// spelled out as the user must see it.

#include "shortening/rules/messages.h"
#include "tests/support/text_table.h"

namespace {

namespace msg = shortening::msg;

const TextRow kRows[] = {
    // The selected server.
    { "serverNotSelected", msg::serverNotSelected.toString(), u"サーバーが選択されていません." },
    // The shortening page.
    { "noOrgUrl", msg::noOrgUrl.toString(), u"短縮元URLを入力してください" },
    { "orgUrlTooLong", msg::orgUrlTooLong.toString(),
        u"短縮元URLが長すぎます（備考・カテゴリと合わせて8191バイトまで）" },
    { "badTinyString", msg::badTinyString.toString(), u"短縮文字列が不正です（半角英数小文字）" },
    { "shortenError", msg::shortenError.toString(), u"短縮エラー" },
    { "usedString", msg::usedString.toString(), u"使用済の短縮文字列です." },
    // The CSV batch.
    { "csvTenLines", msg::csvTenLines.toString(), u"一度に短縮できるCSVは10行までです." },
    { "csvReadFailed", msg::csvReadFailed(QStringLiteral("C:/a.csv"), QStringLiteral("なし")),
        u"CSVファイルを読み込めませんでした.\nC:/a.csv\n(なし)" },
    { "csvProgress", msg::csvProgress(3, 10), u"CSV連続短縮: 送信中 3 / 10" },
    // The image dialog; the Parts' "\r" breaks the line of a message box, here "\n".
    { "ftpInfoMissing", msg::ftpInfoMissing.toString(),
        u"選択画像をアップロードする為にはFTP情報の設定を行ってください" },
    { "pictureNameNotHalfWidth", msg::pictureNameNotHalfWidth.toString(),
        u"画像ファイル名は半角英数字しか使用できません." },
    { "widthMissing", msg::widthMissing.toString(), u"幅が指定されていません．" },
    { "heightMissing", msg::heightMissing.toString(), u"高さが指定されていません．" },
    { "pictureUrlMissing", msg::pictureUrlMissing.toString(), u"画像ファイル(URL)指定を行ってください." },
    { "pictureFileMissing", msg::pictureFileMissing.toString(), u"画像ファイルを選択してください." },
    { "ftpConnectFailed", msg::ftpConnectFailed.toString(), u"FTP接続に失敗しました" },
    { "ftpEnterFolderFailed", msg::ftpEnterFolderFailed(QStringLiteral("/public_html/s/")),
        u"ディレクトリ移動に失敗しました\n/public_html/s/" },
    { "ftpMakeImagesFailed", msg::ftpMakeImagesFailed.toString(), u"ディレクトリ作成失敗[images]" },
    { "ftpEnterImagesFailed", msg::ftpEnterImagesFailed.toString(), u"ディレクトリ移動失敗[images]" },
    { "ftpTransferFailed", msg::ftpTransferFailed(QStringLiteral("a.png")), u"転送失敗[a.png]" },
    { "pictureUploadFailed", msg::pictureUploadFailed.toString(),
        u"画像ファイルのアップロードに失敗しました.\nFTP情報の設定を確認してください." },
};

INSTANTIATE_TEST_SUITE_P(Shortening, UserText, testing::ValuesIn(kRows), userTextName);

} // namespace
