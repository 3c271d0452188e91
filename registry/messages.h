// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The texts the user sees from the server page, the registration dialog and the installer.
// Windows, rules and tests take them from here, so a text is spelled once.

#include "core/shared/messages.h"

#include <QString>
#include <QStringView>

namespace registry::msg {

// Operations on the selected server, in the words of every page.
using shared::msg::noServer;
using shared::msg::notSelected;

// The server page.
inline constexpr QStringView scriptsRunning = u"正常動作";
using shared::msg::scriptNotRunning;
// A message box breaks the line at "\n".
inline constexpr QStringView deleteQuestion
    = u"削除しても宜しいですか?\nサーバー上の短縮スクリプトは削除されません.";
inline constexpr QStringView exportFileName = u"短縮サーバーリスト";
using shared::msg::csvFilter;
using shared::msg::csvSuffix;
// Offered when the scripts answer over HTTPS too.
QString httpsOffer(const QString& httpsUrl);
// Told when a server registered for plain FTP takes AUTH TLS.
inline constexpr QStringView ftpsHint = u"このサーバーはFTPS（明示的TLS）に対応しています.\n"
                                        u"「編　　集」で接続方式を「FTPS (明示的TLS)」にすると、"
                                        u"FTPのパスワードとデータが暗号化されます.";

// The registration dialog: its mode, the refused inputs in the order they are checked, the
// failed installation and the failed check after it.
inline constexpr QStringView registerTitle = u"サーバー登録";
inline constexpr QStringView editTitle = u"サーバー編集";
inline constexpr QStringView nameMissing = u"サーバー名を入力してください";
inline constexpr QStringView urlMissing = u"PHP設置URLを入力してください";
inline constexpr QStringView authPasswordMissing = u"認証用パスワードを入力してください";
inline constexpr QStringView ftpHostMissing = u"FTPホスト名を入力してください";
inline constexpr QStringView ftpUserMissing = u"FTPユーザー名を入力してください";
inline constexpr QStringView ftpPasswordMissing = u"FTPパスワードを入力してください";
inline constexpr QStringView ftpPathMissing = u"FTP転送先PATHを入力してください";
QString nameInUse(const QString& name);
QString urlInUse(const QString& url);
// Status bar notes after the server is stored: %1 is its name.
QString serverRegistered(const QString& name);
QString serverChanged(const QString& name);
inline constexpr QStringView installFailed = u"自動インストール失敗しました.";
inline constexpr QStringView scriptsNotAnswering = u"サーバー上の短縮スクリプトは正常動作していません.\n"
                                                   u"①PHP設置URLの入力間違い.\n"
                                                   u"②PHP未対応のサーバーを使用.\n"
                                                   u"③PHPファイルが正常にアップロードされていない.\n"
                                                   u"等の原因が考えられます。";

// The installer's script folder on the server: %1 is the path with its closing "/".
QString makeFolderQuestion(const QString& folder);
QString folderNotMadeOnServer(const QString& folder);

// The installer's temporary folder: %1 is the path, %2 the system's reason.
inline constexpr QStringView folderNotRemoved = u"フォルダーを削除できません: %1\n%2";
inline constexpr QStringView fileNotRemoved = u"ファイルを削除できません: %1\n%2";
inline constexpr QStringView folderNotMade = u"フォルダーを作成できません: %1\n%2";
inline constexpr QStringView fileNotWritten = u"ファイルを書き込めません: %1\n%2";

} // namespace registry::msg
