// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// What an upload writes: the lines of the rows, then the entries the server gained since the
// download. No widgets, no network.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace datalist {

// The lines of the server's current data list that an upload replacing the whole list must keep:
// every entry whose short string is neither among the rows uploaded nor deleted by the user in
// this copy (shortened meanwhile by the three-way dialog, another computer, a batch; or missing
// from the rows for any other reason). Blank lines are dropped; the others stay as they are, in
// the server's order.
using ShortStrings = std::unordered_set<std::string>;
std::vector<std::string> entriesToKeep(std::string_view serverList, const ShortStrings& rowShortStrings,
    const ShortStrings& deletedShortStrings);

// The short string of a data-list line as the scripts compare it: field 2, trimmed.
std::string lineShortString(std::string_view line);

// The file of an upload: each line followed by lineEnd.
std::string uploadFile(const std::vector<std::string>& lines, std::string_view lineEnd);

} // namespace datalist
