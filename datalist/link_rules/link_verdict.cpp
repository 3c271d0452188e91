// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_rules/link_verdict.h"

namespace linkcheck {

// Turns what a fetch learnt of a link's target into a verdict with its reason. judge() tries its
// tests in a fixed order and the first that applies decides: a failed fetch, then a link that
// ended on its affiliate network's own pages, then the user's patterns. hostOf() gives it the
// lower-case hosts of the target and of the final address, so both are compared in the same form.
// verdictText() gives the word shown for a verdict. Nothing is kept between calls.
QString hostOf(const QString& address)
{
    // By hand rather than through QUrl: this runs for every row of a check on the window's thread.
    const qsizetype scheme = address.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return {};
    const qsizetype start = scheme + 3;
    qsizetype end = start;
    while (end < address.size() && address[end] != QLatin1Char('/') && address[end] != QLatin1Char('?')
        && address[end] != QLatin1Char('#'))
        ++end;
    QStringView authority = QStringView(address).mid(start, end - start);
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0)
        authority = authority.mid(at + 1);
    // Tested before the port colon, since the address itself holds colons: "[::1]:8080" has its
    // "]" at 4, so three characters from 1 are taken, "::1".
    if (authority.startsWith(QLatin1Char('['))) // an IPv6 address keeps its brackets' inside
        return authority.mid(1, authority.indexOf(QLatin1Char(']')) - 1).toString().toLower();
    if (const qsizetype colon = authority.indexOf(QLatin1Char(':')); colon >= 0)
        authority = authority.left(colon);
    return authority.toString().toLower();
}

Judgement judge(const QString& target, const CheckedPage& page, const std::vector<AffiliateNetwork>& networks,
    const std::vector<PagePattern>& patterns)
{
    if (!page.fetched)
        return { Verdict::Broken, {} };
    // Only a link that starts at a known network is tested this way; another link may end on a
    // network's domain without being suspect for it.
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
    // There is no default case, so a compiler that warns of unhandled enum values points here when
    // Verdict grows.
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
