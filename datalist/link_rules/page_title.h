// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

#include <string_view>

namespace linkcheck {

// The charset a page names: the Content-Type header's, else the page's own meta tag; "" when
// neither names one. Lower case.
std::string charsetOf(std::string_view contentType, std::string_view head);

// The title of a page from the first bytes of its body: the text of its first <title>, decoded
// from the page's charset (EUC-JP, Shift-JIS and UTF-8; UTF-8 when none is named), character
// references resolved, runs of white space made one blank. "" when the head holds no title.
QString pageTitle(std::string_view head, std::string_view contentType);

} // namespace linkcheck
