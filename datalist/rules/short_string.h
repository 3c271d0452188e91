// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

namespace datalist {

// The short string of a row: the text after the last "/" of its short URL, the whole caption
// when it holds no "/".
QString shortStringOf(const QString& shortUrl);

} // namespace datalist
