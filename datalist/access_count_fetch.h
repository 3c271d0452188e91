// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The access counts of many short strings from a logged-in conversation, fetched side by side:
// the scripts' counts request, many logs per answer, where the scripts have it; one log request
// per short string where they do not, all through one bulk run (platform/bulk_get.h). The
// parallel requests share the login's cookies; the scripts release the session lock of a read,
// so they do not queue behind each other.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class ScriptClient;

namespace datalist {

struct CountFetchSettings
{
    // Requests in flight at once, all to the one script host.
    int parallel = 6;
    // Short strings per counts request at most; a request's list also stays short enough for any
    // server's address limit.
    int perRequest = 400;
    // The largest log downloaded to count it where a counts request failed: six of them are in
    // memory at once. A bigger log counts 0, as a failed request does.
    std::size_t logMaxBytes = std::size_t { 16 } * 1024 * 1024;
};

// Called on the caller's thread while the counts come in: short strings counted so far, of all.
using CountProgress = std::function<void(int done, int total)>;

// The count of each short string, in order: the lines of its log; 0 for a string that is no short
// string, a missing log or a failed request. Only the strings of a counts request that failed
// are asked for one log at a time; all are where the scripts have no counts request. base is the script URL
// as requests use it. Blocks its caller, which must be the application's thread; the window keeps painting
// meanwhile.
std::vector<int> fetchAccessCounts(ScriptClient& client, const std::string& base,
    const std::vector<std::string>& shortStrings, const CountFetchSettings& settings = {},
    const CountProgress& progress = {});

} // namespace datalist
