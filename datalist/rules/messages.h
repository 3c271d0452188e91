// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The texts the user sees from the data page and the entry editor. Windows and tests take them
// from here; the texts shared with other pages are in core/shared/messages.h.

#include <QString>
#include <QStringView>

namespace datalist::msg {

inline constexpr QStringView ftpInfoMissing = u"FTP情報が設定されていません.";
inline constexpr QStringView downloadFailed = u"取得失敗";
inline constexpr QStringView downloadDone = u"取得完了";
inline constexpr QStringView uploadDone = u"更新完了";
inline constexpr QStringView uploadFailed = u"更新失敗";
// The list is in place, the rules of its short URLs are not: the upload stays pending.
inline constexpr QStringView rulesUploadFailed = u"転送ルールを更新できませんでした。もう一度「▲更新」してください。";
inline constexpr QStringView dataListName = u"datalist.php";
inline constexpr QStringView targetChanged = u"転送先URLが変更されたため、必ず[▲更新]ボタンを押してください.";
// The editor refuses an empty or malformed target.
inline constexpr QStringView badTarget
    = u"転送先URLを正しく入力してください. (http:// または https:// で始まるURL)";
inline constexpr QStringView deleteQuestion = u"削除しても宜しいですか?";
// The upload of a list that was not downloaded from the selected server in this run.
inline constexpr QStringView noCopyToUpload
    = u"このサーバーから取得したデータがありません. 「取得▼」で取得してから更新してください.";

// Scripts installed by an older version take a list only in one request, which PHP's upload
// limits refuse above their size.
inline constexpr QStringView tooLargeForScripts
    = u"サーバーのスクリプトがデータを受け付けませんでした. "
      u"データが PHP の upload_max_filesize / post_max_size の上限 (既定 2MB) を超えている可能性があります. "
      u"スクリプトを再インストールするか、「取得」「更新」をFTPモードで行ってください.";

// The entries of a row's context menu.
inline constexpr QStringView qrCodeEntry = u"QRコード";
inline constexpr QStringView visitorsEntry = u"参照元・ブラウザ";
inline constexpr QStringView humanCountHeader = u"人のアクセス";
inline constexpr QStringView humanCountTip
    = u"アクセス数から、検索エンジンなどのボット・監視サービス・SNSやチャットのリンクプレビュー・"
      u"自分のクリックを除いた数";

// "アクセス数取得中 n / N" while the counts come in.
QString countProgress(int done, int total);

// "確認中URL：" while the link check runs: how many requests are open and one of them.
QString checkingUrls(int inFlight, const QString& oneOpen);

// "転送チェック" found no browser to open the short URL %1 in.
QString noBrowser(const QString& url);

// Told after an upload that kept entries the server gained since the download.
QString keptAddedEntries(int count);

} // namespace datalist::msg
