// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

#include <string_view>
#include <vector>

namespace capture {

struct Ebook
{
    QString title;
    QString url;
    bool operator==(const Ebook&) const = default;
};

// GetUrl08's list: every e-book of a Melzo page (EUC-JP source as delivered) in page order, its
// title without the brackets "『" and "』" and its affiliate link.
std::vector<Ebook> ebookList(std::string_view source);

} // namespace capture
