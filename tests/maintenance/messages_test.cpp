// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Every text of the version check, spelled out as the user must see it.

#include "maintenance/messages.h"
#include "tests/support/text_table.h"

namespace {

namespace msg = maintenance::msg;

const TextRow kRows[] = {
    { "noUpdateServer", msg::noUpdateServer.toString(), u"更新サーバーが設定されていません." },
    { "updateServerNotHttps", msg::updateServerNotHttps(QStringLiteral("http://up.test")),
        u"更新サーバーは https:// で始まるアドレスで設定してください.\nhttp://up.test" },
    { "noNewVersion", msg::noNewVersion.toString(), u"新しいバージョンはありません." },
    { "updateCaption", msg::updateCaption.toString(), u"更新" },
    { "updateQuestion", msg::updateQuestion.toString(), u"新しいバージョンがあります. 更新しますか？" },
    { "updaterNotStarted",
        msg::updaterNotStarted(QStringLiteral("quorvel"), QStringLiteral("https://up.test/up/")),
        u"更新プログラム quorvel "
        u"を起動できません.\n新しいバージョンは次のアドレスにあります:\nhttps://up.test/up/" },
};

INSTANTIATE_TEST_SUITE_P(Maintenance, UserText, testing::ValuesIn(kRows), userTextName);

} // namespace
