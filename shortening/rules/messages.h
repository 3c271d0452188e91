// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The texts the user sees from the shortening page, the CSV batch, the three-way dialog, the tag
// tools and the image dialog. Windows and tests take them from here, so a text is spelled once.

#include "core/shared/messages.h"
#include "platform/ftp_messages.h"

#include <QString>
#include <QStringView>

namespace shortening::msg {

// Operations on the selected server and its scripts.
using shared::msg::noServer;
using shared::msg::notSelected;
using shared::msg::scriptNotRunning;
using shared::msg::loginError;

// The shortening page.
inline constexpr QStringView noOrgUrl = u"短縮元URLを入力してください";
inline constexpr QStringView orgUrlTooLong
    = u"短縮元URLが長すぎます（備考・カテゴリと合わせて8191バイトまで）";
inline constexpr QStringView badTinyString = u"短縮文字列が不正です（半角英数小文字）";
inline constexpr QStringView shortenError = u"短縮エラー";
inline constexpr QStringView usedString = u"使用済の短縮文字列です.";

// The CSV batch.
inline constexpr QStringView csvTenLines = u"一度に短縮できるCSVは10行までです.";
using shared::msg::csvFilter;
using shared::msg::csvSuffix;

// A file the user chose cannot be written (the QR code's picture, the visitors' CSV file).
using shared::msg::saveFailed;

// The three-way dialog words the missing selection its own way.
inline constexpr QStringView serverNotSelected = u"サーバーが選択されていません.";

// The image dialog.
inline constexpr QStringView ftpInfoMissing
    = u"選択画像をアップロードする為にはFTP情報の設定を行ってください";
inline constexpr QStringView pictureNameNotHalfWidth = u"画像ファイル名は半角英数字しか使用できません.";
inline constexpr QStringView pictureTypeRefused = u"画像ファイルは拡張子が png, jpg, jpeg, gif, webp のもの "
                                                  u"(ほかの拡張子を含まない名前) だけアップロードできます.";
inline constexpr QStringView widthMissing = u"幅が指定されていません．";
inline constexpr QStringView heightMissing = u"高さが指定されていません．";
inline constexpr QStringView pictureUrlMissing = u"画像ファイル(URL)指定を行ってください.";
inline constexpr QStringView pictureFileMissing = u"画像ファイルを選択してください.";
using net::msg::ftpConnectFailed;
inline constexpr QStringView ftpMakeImagesFailed = u"ディレクトリ作成失敗[images]";
inline constexpr QStringView ftpEnterImagesFailed = u"ディレクトリ移動失敗[images]";
// A message box breaks the line at "\n".
inline constexpr QStringView pictureUploadFailed
    = u"画像ファイルのアップロードに失敗しました.\nFTP情報の設定を確認してください.";

// The file chosen for the CSV batch cannot be read; reason is the system's own words.
QString csvReadFailed(const QString& path, const QString& reason);
// Shown while the third of ten rows is sent: "CSV連続短縮: 送信中 3 / 10".
QString csvProgress(int row, int rows);

using net::msg::ftpEnterFolderFailed;
using net::msg::ftpTransferFailed;

} // namespace shortening::msg
