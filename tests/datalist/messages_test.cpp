// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Every text of the data page and the entry editor, spelled out as the user must see it.

#include "datalist/rules/messages.h"
#include "tests/support/text_table.h"

namespace {

namespace msg = datalist::msg;

// Pairs each message, as the program builds it, with the literal text expected for it, and hands
// the pairs to the UserText tests. Messages with arguments get sample values: countProgress(7,
// 120) must end in "7 / 120", so swapped numbers would show. The texts are built while the
// program's static objects are set up, before main() runs. Only messages listed here are compared,
// so a new one needs its own row.
const TextRow kRows[] = {
    { "ftpInfoMissing", msg::ftpInfoMissing.toString(), u"FTP情報が設定されていません." },
    { "downloadFailed", msg::downloadFailed.toString(), u"取得失敗" },
    { "downloadDone", msg::downloadDone.toString(), u"取得完了" },
    { "uploadDone", msg::uploadDone.toString(), u"更新完了" },
    { "uploadFailed", msg::uploadFailed.toString(), u"更新失敗" },
    { "dataListName", msg::dataListName.toString(), u"datalist.php" },
    { "targetChanged", msg::targetChanged.toString(),
        u"転送先URLが変更されたため、必ず[▲更新]ボタンを押してください." },
    { "badTarget", msg::badTarget.toString(),
        u"転送先URLを正しく入力してください. (http:// または https:// で始まるURL)" },
    { "deleteQuestion", msg::deleteQuestion.toString(), u"削除しても宜しいですか?" },
    { "noCopyToUpload", msg::noCopyToUpload.toString(),
        u"このサーバーから取得したデータがありません. 「取得▼」で取得してから更新してください." },
    { "tooLargeForScripts", msg::tooLargeForScripts.toString(),
        u"サーバーのスクリプトがデータを受け付けませんでした. データが PHP の upload_max_filesize / "
        u"post_max_size の上限 (既定 2MB) を超えている可能性があります. "
        u"スクリプトを再インストールするか、「取得」「更新」をFTPモードで行ってください." },
    { "countProgress", msg::countProgress(7, 120), u"アクセス数取得中 7 / 120" },
    { "checkingUrls", msg::checkingUrls(3, QStringLiteral("http://a.test/x")), u"(3件) http://a.test/x" },
    { "keptAddedEntries", msg::keptAddedEntries(2),
        u"取得後にサーバーへ追加された短縮データ2件は、削除せずに残しました." },
    { "noBrowser", msg::noBrowser(QStringLiteral("http://a.test/x")),
        u"ブラウザーを開けませんでした. "
        u"既定のブラウザーが設定されているか確かめてください.\nhttp://a.test/x" },
    // The row menu.
    { "qrCodeEntry", msg::qrCodeEntry.toString(), u"QRコード" },
    { "visitorsEntry", msg::visitorsEntry.toString(), u"参照元・ブラウザ" },
};

// ValuesIn makes one test of each row, under the prefix DataList. GoogleTest needs the names from
// userTextName to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DataList, UserText, testing::ValuesIn(kRows), userTextName);

} // namespace
