// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/short_string.h"

namespace datalist {

QString shortStringOf(const QString& shortUrl)
{
    return shortUrl.mid(shortUrl.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace datalist
