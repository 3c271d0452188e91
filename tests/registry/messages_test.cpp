// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Every text of the server page, the registration dialog and the installer, spelled out as the
// user must see it.

#include "registry/messages.h"
#include "tests/support/text_table.h"

namespace {

namespace msg = registry::msg;

const TextRow kRows[] = {
    // The server page.
    { "scriptsRunning", msg::scriptsRunning.toString(), u"正常動作" },
    { "deleteQuestion", msg::deleteQuestion.toString(),
        u"削除しても宜しいですか?\nサーバー上の短縮スクリプトは削除されません." },
    { "exportFileName", msg::exportFileName.toString(), u"短縮サーバーリスト" },
    { "httpsOffer", msg::httpsOffer(QStringLiteral("https://s.test/t/")),
        u"このサーバーの短縮スクリプトは https:// でも動作しています.\nPHP設置URLを\nhttps://s.test/t/\n"
        u"に切り替えますか?\n（ログインパスワードが暗号化されて送られるようになります）" },
    { "ftpsHint", msg::ftpsHint.toString(),
        u"このサーバーはFTPS（明示的TLS）に対応しています.\n「編　　集」で接続方式を「FTPS (明示的TLS)」に"
        u"すると、FTPのパスワードとデータが暗号化されます." },
    // The registration dialog, in the order of its checks.
    { "registerTitle", msg::registerTitle.toString(), u"サーバー登録" },
    { "editTitle", msg::editTitle.toString(), u"サーバー編集" },
    { "nameMissing", msg::nameMissing.toString(), u"サーバー名を入力してください" },
    { "urlMissing", msg::urlMissing.toString(), u"PHP設置URLを入力してください" },
    { "authPasswordMissing", msg::authPasswordMissing.toString(), u"認証用パスワードを入力してください" },
    { "ftpHostMissing", msg::ftpHostMissing.toString(), u"FTPホスト名を入力してください" },
    { "ftpUserMissing", msg::ftpUserMissing.toString(), u"FTPユーザー名を入力してください" },
    { "ftpPasswordMissing", msg::ftpPasswordMissing.toString(), u"FTPパスワードを入力してください" },
    { "ftpPathMissing", msg::ftpPathMissing.toString(), u"FTP転送先PATHを入力してください" },
    { "nameInUse", msg::nameInUse(QStringLiteral("本番%1")), u"サーバー名[本番%1]は既に使用されています." },
    { "serverRegistered", msg::serverRegistered(QStringLiteral("本番%1")),
        u"サーバー[本番%1]を登録しました." },
    { "serverChanged", msg::serverChanged(QStringLiteral("本番")), u"サーバー[本番]の設定を変更しました." },
    { "urlInUse", msg::urlInUse(QStringLiteral("http://s.test/")),
        u"PHP設置URL[http://s.test/]は既に使用されています." },
    { "installFailed", msg::installFailed.toString(), u"自動インストール失敗しました." },
    // Five lines; the Parts' carriage returns break the lines of a message box, here "\n".
    { "scriptsNotAnswering", msg::scriptsNotAnswering.toString(),
        u"サーバー上の短縮スクリプトは正常動作していません.\n①PHP設置URLの入力間違い.\n"
        u"②PHP未対応のサーバーを使用.\n③PHPファイルが正常にアップロードされていない."
        u"\n等の原因が考えられます。" },
    // The installer's script folder on the server.
    { "makeFolderQuestion", msg::makeFolderQuestion(QStringLiteral("/public_html/新/s/")),
        u"FTP転送先PATHのフォルダーがサーバーにありません.\n/public_html/新/s/\n"
        u"このフォルダーを作成してインストールしますか?" },
    { "folderNotMadeOnServer", msg::folderNotMadeOnServer(QStringLiteral("/public_html/新/")),
        u"サーバーにフォルダーを作成できませんでした\n/public_html/新/" },
    // The installer's temporary folder.
    { "folderNotRemoved", msg::folderNotRemoved.toString(), u"フォルダーを削除できません: %1\n%2" },
    { "fileNotRemoved", msg::fileNotRemoved.toString(), u"ファイルを削除できません: %1\n%2" },
    { "folderNotMade", msg::folderNotMade.toString(), u"フォルダーを作成できません: %1\n%2" },
    { "fileNotWritten", msg::fileNotWritten.toString(), u"ファイルを書き込めません: %1\n%2" },
};

INSTANTIATE_TEST_SUITE_P(Registry, UserText, testing::ValuesIn(kRows), userTextName);

} // namespace
