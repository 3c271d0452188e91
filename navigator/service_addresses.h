// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

namespace navigator {

struct ServiceHosts;

// "https://host" + path, "http://host" + path.
QString httpsAddress(const QString& host, const QString& path);
QString httpAddress(const QString& host, const QString& path);

// The Amazon sign-in page with its OpenID 2.0 query, pairs in their fixed order.
QString amazonSignInAddress(const ServiceHosts& hosts);
// Yahoo's logout and login addresses.
QString yahooLogoutAddress(const ServiceHosts& hosts);
QString yahooLoginAddress(const ServiceHosts& hosts);

} // namespace navigator
