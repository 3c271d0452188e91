// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "registry/messages.h"

namespace registry::msg {

// Builds the user texts that carry a value, such as a URL, a folder or a server name. Each
// function puts in one value, by a single arg call or by joining strings. arg does not search what
// it has just put in, so a "%2" in an address stays as it is; a second, chained arg would search
// it.
QString httpsOffer(const QString& httpsUrl)
{
    return QStringLiteral("このサーバーの短縮スクリプトは https:// でも動作しています.\n"
                          "PHP設置URLを\n%1\nに切り替えますか?\n"
                          "（ログインパスワードが暗号化されて送られるようになります）")
        .arg(httpsUrl);
}

QString makeFolderQuestion(const QString& folder)
{
    return QStringLiteral("FTP転送先PATHのフォルダーがサーバーにありません.\n%1\n"
                          "このフォルダーを作成してインストールしますか?")
        .arg(folder);
}

QString folderNotMadeOnServer(const QString& folder)
{
    return QStringLiteral("サーバーにフォルダーを作成できませんでした\n") + folder;
}

QString serverRegistered(const QString& name)
{
    return QStringLiteral("サーバー[%1]を登録しました.").arg(name);
}

QString serverChanged(const QString& name)
{
    return QStringLiteral("サーバー[%1]の設定を変更しました.").arg(name);
}

QString nameInUse(const QString& name)
{
    return QStringLiteral("サーバー名[") + name + QStringLiteral("]は既に使用されています.");
}

QString urlInUse(const QString& url)
{
    return QStringLiteral("PHP設置URL[") + url + QStringLiteral("]は既に使用されています.");
}

} // namespace registry::msg
