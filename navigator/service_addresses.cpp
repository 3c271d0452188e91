// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/service_addresses.h"

#include "navigator/service_hosts.h"

#include <QStringList>
#include <QUrl>

namespace navigator {

namespace {

// The URIs that OpenID Authentication 2.0 defines.
constexpr const char* kOpenIdIdentifierSelect = "http://specs.openid.net/auth/2.0/identifier_select";
constexpr const char* kOpenIdNamespace = "http://specs.openid.net/auth/2.0";

QString encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

// Joins the parts as they are: the path brings its own leading slash and any encoding it needs.
QString httpsAddress(const QString& host, const QString& path)
{
    return QStringLiteral("https://") + host + path;
}

QString httpAddress(const QString& host, const QString& path)
{
    return QStringLiteral("http://") + host + path;
}

QString amazonSignInAddress(const ServiceHosts& hosts)
{
    const QString identifierSelect = encoded(QString::fromLatin1(kOpenIdIdentifierSelect));
    // A list keeps the order and the repeated "ie" pair, which a map would merge. The values taken
    // from addresses are encoded before the join, so the "&" added there separates pairs and
    // nothing else.
    const QStringList pairs {
        QStringLiteral("ie=UTF8"),
        QStringLiteral("ie=UTF8"),
        QStringLiteral("openid.pape.max_auth_age=0"),
        QStringLiteral("openid.return_to=")
            + encoded(httpsAddress(hosts.amazonAssociates, QStringLiteral("/"))),
        QStringLiteral("openid.identity=") + identifierSelect,
        QStringLiteral("openid.assoc_handle=amzn_associates_jp"),
        QStringLiteral("openid.mode=checkid_setup"),
        QStringLiteral("marketPlaceId=A1VC38T7YXB528"),
        QStringLiteral("openid.claimed_id=") + identifierSelect,
        QStringLiteral("openid.ns=") + encoded(QString::fromLatin1(kOpenIdNamespace)),
        QStringLiteral("fromAuthPrompt=1"),
        QStringLiteral("switch_account=signin"),
        QStringLiteral("ignoreAuthState=1"),
        QStringLiteral("disableLoginPrepopulate=1"),
        QStringLiteral("ref_=ap_sw_aa"),
    };
    return httpsAddress(hosts.amazonShop, QStringLiteral("/ap/signin?")) + pairs.join(QLatin1Char('&'));
}

// The mail address goes into ".done" unencoded and with an empty path, so it ends at the host; the
// "&.src=ym" after it is a further parameter of the logout address.
QString yahooLogoutAddress(const ServiceHosts& hosts)
{
    return httpAddress(hosts.yahooLogin, QStringLiteral("/config/login?logout=1&.done="))
        + httpAddress(hosts.yahooMail, QString()) + QStringLiteral("&.src=ym");
}

QString yahooLoginAddress(const ServiceHosts& hosts)
{
    // The nested address has its colon already written as "%3A" and its slashes left plain.
    // Passing it through encoded() would change both, giving "%253A" and "%2F".
    return httpsAddress(hosts.yahooLogin, QStringLiteral("/config/login?.src=www&.pd=&.done="))
        + QStringLiteral("http%3A//") + hosts.yahooPortal + QStringLiteral("/");
}

} // namespace navigator
