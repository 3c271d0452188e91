// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/affiliate_service.h"

#include "navigator/messages.h"

namespace navigator {

// Fixed table of the affiliate services and the message texts built from its entries. AutoLogin
// takes an entry by the index of the current tab, so an entry's position, its index field and the
// page order must agree. A service that is not shown keeps its place, otherwise the later ones
// would move to other pages.
const std::array<AffiliateService, kAffiliateServiceCount> kAffiliateServices { {
    { 0, "TabSheet9", u"インフォトップ", true, u"ログインID", u"インフォトップアフィリエイト" },
    { 1, "TabSheet10", u"インフォカート", true, u"ログインID", u"インフォカートアフィリエイト" },
    { 2, "TabSheet11", u"アマゾン", true, u"メールアドレス", u"アマゾンアフィリエイト" },
    { 3, "TabSheet12", u"A8", true, u"ログインID", u"A8" },
    { 4, "TabSheet13", u"ヤフオク", false, u"ログインID", u"ヤフオクアフィリエイト" },
    { 5, "TabSheet14", u"モバ８", false, u"ログインID", u"モバ８" },
    { 6, "TabSheet15", u"アクトレ", true, u"ログインID", u"アクトレ" },
    { 7, "TabSheet16", u"メルぞう", true, u"ログインID", u"メルぞう" },
} };

QString idMessage(const AffiliateService& service)
{
    // The label comes from the entry because the services differ: entry 2 asks for メールアドレス, the
    // others for ログインID.
    return QString::fromUtf16(service.messagePrefix) + msg::prefixSeparator.toString()
        + QString::fromUtf16(service.idLabel) + msg::idMissingEnding.toString();
}

QString passwordMessage(const AffiliateService& service)
{
    return QString::fromUtf16(service.messagePrefix) + msg::prefixSeparator.toString()
        + msg::passwordMissingEnding.toString();
}

QString loggingInText(const AffiliateService& service)
{
    return QString::fromUtf16(service.messagePrefix) + msg::prefixSeparator.toString()
        + msg::loggingIn.toString();
}

} // namespace navigator
