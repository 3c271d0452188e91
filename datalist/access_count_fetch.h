// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The access counts of many short strings from a logged-in conversation, fetched side by side:
// the scripts' counts request, many logs per answer, where the scripts have it; one log request
// per short string where they do not, all through one bulk run (platform/bulk_get.h). The
// parallel requests share the login's cookies; the scripts release the session lock of a read,
// so they do not queue behind each other.

#include <functional>
#include <string>
#include <vector>

class ScriptClient;

namespace datalist {

struct CountFetchSettings
{
    // Requests in flight at once, all to the one script host.
    int parallel = 6;
    // Short strings per counts request.
    int perRequest = 100;
};

// Called on the caller's thread while the counts come in: short strings counted so far, of all.
using CountProgress = std::function<void(int done, int total)>;

// The count of each short string, in order: the lines of its log; 0 for a string that is no short
// string, a missing log or a failed request. base is the script URL as requests use it. Blocks
// its caller, which must be the application's thread; the window keeps painting meanwhile.
std::vector<int> fetchAccessCounts(ScriptClient& client, const std::string& base,
    const std::vector<std::string>& shortStrings, const CountFetchSettings& settings = {},
    const CountProgress& progress = {});

} // namespace datalist
