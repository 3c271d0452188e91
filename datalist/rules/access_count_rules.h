// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// How the visits of a short string are counted from its access log, and the counts answer that
// counts many logs on the server in one request. No widgets, no network.

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datalist {

// The lines of a log: the body without leading and trailing characters of code 32 or less, in
// lines ending at CR, LF or CR LF; 0 for an empty body.
int countLogLines(std::string_view body);

// Only these reach the server as a log's name; any other string has no log and counts 0.
bool isShortString(std::string_view text);

// The query of the counts request for these short strings (each one that isShortString):
// "strings=" and the list, separated by commas.
std::string countQuery(const std::vector<std::string>& shortStrings);

// The counts of a counts answer, or nothing when the answer is not one or lacks a string asked
// for (scripts without the counts request answer it with a page of their own).
std::optional<std::map<std::string, int>> readCountAnswer(
    std::string_view body, const std::vector<std::string>& asked);

} // namespace datalist
