// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_rules/link_verdict.h"

#include <QUrl>

namespace linkcheck {

QString hostOf(const QString& address)
{
    return QUrl(address).host().toLower();
}

Judgement judge(const QString& target, const CheckedPage& page, const std::vector<AffiliateNetwork>& networks,
    const std::vector<PagePattern>& patterns)
{
    if (!page.fetched)
        return { Verdict::Broken, {} };
    if (const AffiliateNetwork* network = networkOfLink(networks, hostOf(target))) {
        const QString finalHost = hostOf(page.finalUrl);
        for (const QString& domain : network->ownDomains)
            if (hostUnder(finalHost, domain))
                return { Verdict::Suspect,
                    QStringLiteral("%1のページで終わり、広告主のサイトに届いていません").arg(network->name) };
    }
    if (const std::optional<PagePattern> pattern = matchingPattern(patterns, page.title, page.finalUrl))
        return { Verdict::Suspect,
            QStringLiteral("%1が「%2」を含みます")
                .arg(pattern->where == PagePattern::Where::Title ? QStringLiteral("タイトル")
                                                                 : QStringLiteral("アドレス"),
                    pattern->text) };
    return {};
}

QString verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Good:
        return QStringLiteral("良好");
    case Verdict::Broken:
        return QStringLiteral("リンク切れ");
    case Verdict::Suspect:
        return QStringLiteral("要確認");
    }
    return {};
}

} // namespace linkcheck
