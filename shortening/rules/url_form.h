// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

namespace shortening {

// A long URL as a browser sends it: an internationalised host name in its ASCII (punycode) form,
// and every other non-ASCII character percent-encoded as UTF-8 ("?q=日本語" becomes
// "?q=%E6%97%A5%E6%9C%AC%E8%AA%9E"). ASCII is left exactly as typed, so an address that is
// ASCII already comes back unchanged; a host that has no ASCII form stays as it is.
QString browserFormUrl(const QString& url);

} // namespace shortening
