// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace linkcheck {

// An affiliate network as the link check knows it: the hosts its links start on, and the
// domains of its own pages. A link that starts on a link host and ends on one of the network's
// own domains never reached the advertiser: usually a programme that has ended.
struct AffiliateNetwork
{
    QString name;
    QStringList linkHosts;
    QStringList ownDomains;
};

// The settings of the table: section "linkcheck", keys "<id>_links" and "<id>_domains", each a
// list of host names separated by blanks or commas.
struct NetworkKeys
{
    const char* linksKey;
    const char* domainsKey;
};

// Every network of the table with its keys, in table order.
std::vector<NetworkKeys> networkKeys();

// The table with the stored host lists; a key without a stored text, or a blank one, keeps the
// default. stored(key) gives the stored text of a key of the section.
std::vector<AffiliateNetwork> affiliateNetworks(const std::function<QString(const char* key)>& stored);
std::vector<AffiliateNetwork> defaultAffiliateNetworks();

// host is the domain or below it ("px.a8.net" is under "a8.net"); case does not matter.
bool hostUnder(const QString& host, const QString& domain);

// The network whose link host the address starts on; null when none.
const AffiliateNetwork* networkOfLink(const std::vector<AffiliateNetwork>& networks, const QString& host);

} // namespace linkcheck
