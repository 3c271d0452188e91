// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// What an upload writes: the lines of the rows, then the entries the server gained since the
// download. No widgets, no network.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace datalist {

// The lines of the server's current data list whose short string was not in the downloaded copy:
// shortened meanwhile (by the three-way dialog, another computer, a batch), so an upload that
// replaces the whole list must keep them. Blank lines are dropped; the others stay as they are,
// in the server's order. Entries the user deleted were in the copy and stay deleted.
std::vector<std::string> entriesAddedSince(
    std::string_view serverList, const std::set<std::string>& downloadedShortStrings);

// The short string of a data-list line as the scripts compare it: field 2, trimmed.
std::string lineShortString(std::string_view line);

// The file of an upload: each line followed by lineEnd.
std::string uploadFile(const std::vector<std::string>& lines, std::string_view lineEnd);

} // namespace datalist
