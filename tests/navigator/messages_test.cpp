// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Every text of the auto-login and the e-book list, spelled out as the user must see it: the
// messages of an empty box for each of the eight services, as the service table words them.

#include "navigator/affiliate_service.h"
#include "navigator/messages.h"
#include "tests/support/text_table.h"

namespace {

using navigator::idMessage;
using navigator::kAffiliateServices;
using navigator::passwordMessage;

const TextRow kRows[] = {
    { "id0", idMessage(kAffiliateServices[0]),
        u"インフォトップアフィリエイト：ログインIDを入力してください." },
    { "id1", idMessage(kAffiliateServices[1]),
        u"インフォカートアフィリエイト：ログインIDを入力してください." },
    // Named as its box is labelled.
    { "id2", idMessage(kAffiliateServices[2]), u"アマゾンアフィリエイト：メールアドレスを入力してください." },
    { "id3", idMessage(kAffiliateServices[3]), u"A8：ログインIDを入力してください." },
    { "id4", idMessage(kAffiliateServices[4]), u"ヤフオクアフィリエイト：ログインIDを入力してください." },
    { "id5", idMessage(kAffiliateServices[5]), u"モバ８：ログインIDを入力してください." },
    { "id6", idMessage(kAffiliateServices[6]), u"アクトレ：ログインIDを入力してください." },
    { "id7", idMessage(kAffiliateServices[7]), u"メルぞう：ログインIDを入力してください." },
    { "password0", passwordMessage(kAffiliateServices[0]),
        u"インフォトップアフィリエイト：ログインパスワードを入力してください." },
    { "password1", passwordMessage(kAffiliateServices[1]),
        u"インフォカートアフィリエイト：ログインパスワードを入力してください." },
    { "password2", passwordMessage(kAffiliateServices[2]),
        u"アマゾンアフィリエイト：ログインパスワードを入力してください." },
    { "password3", passwordMessage(kAffiliateServices[3]), u"A8：ログインパスワードを入力してください." },
    { "password4", passwordMessage(kAffiliateServices[4]),
        u"ヤフオクアフィリエイト：ログインパスワードを入力してください." },
    { "password5", passwordMessage(kAffiliateServices[5]), u"モバ８：ログインパスワードを入力してください." },
    { "password6", passwordMessage(kAffiliateServices[6]),
        u"アクトレ：ログインパスワードを入力してください." },
    { "password7", passwordMessage(kAffiliateServices[7]),
        u"メルぞう：ログインパスワードを入力してください." },
    { "loggingIn0", navigator::loggingInText(kAffiliateServices[0]),
        u"インフォトップアフィリエイト：ログイン中…" },
    { "loggingIn6", navigator::loggingInText(kAffiliateServices[6]), u"アクトレ：ログイン中…" },
    { "loginFailed", navigator::msg::loginFailed.toString(), u"ログインできません." },
};

INSTANTIATE_TEST_SUITE_P(Navigator, UserText, testing::ValuesIn(kRows), userTextName);

} // namespace
