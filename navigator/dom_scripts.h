// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The small page scripts through which the primitives reach the document of a view. Elements
// are addressed by tag name and position in document order, as element_match.h chooses them.

#include <QString>

#include <vector>

namespace navigator {

// A list of maps, one per element with the tag name, with the fields of ElementInfo.
QString enumerateElementsScript(const QString& tag);
// Clicks the element at position with the page's own click handling; true when it existed.
QString clickElementScript(const QString& tag, int position);
// Sets "value" of the elements at the positions; the number of elements filled. With a
// requiredOrigin ("https://host") nothing is filled unless the document has that origin.
QString fillElementsScript(const QString& tag, const std::vector<int>& positions, const QString& value,
    const QString& requiredOrigin = QString());
// The document's MIME type, "" when there is none.
QString contentTypeScript();

// A JavaScript string literal of text.
QString scriptString(const QString& text);

} // namespace navigator
