// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The access logs of many short strings from a logged-in conversation, brought up to date in the
// server's log cache: the scripts' logs request, many logs per answer, each from the byte the
// cache holds; rounds follow until every log is whole. A log that shrank on the server, or was
// replaced, is fetched anew. Scripts without the logs request are asked for one whole log per
// short string. All requests of a round go through one bulk run (platform/bulk_get.h).

#include "datalist/access_count_fetch.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ScriptClient;

namespace datalist {

class LogCache;

struct LogFetchSettings
{
    CountFetchSettings counts; // requests in flight, strings per request, the largest single log
    // The most bytes of logs in one answer of the logs request.
    std::size_t answerMaxBytes = std::size_t { 8 } * 1024 * 1024;
};

struct LogFetchResult
{
    // Every short string asked had its log brought up to date (a failed request leaves a log out).
    bool complete = true;
    // Body bytes received, all requests together.
    std::int64_t bytesReceived = 0;
    int requests = 0;
};

// Called once per distinct short string with its whole log (empty for none): the string as asked.
using TakeLog = std::function<void(const std::string& shortString, std::string_view log)>;

// Brings the logs of the short strings up to date in the cache and hands each to take, which is
// never called for a string that is no short string or whose log could not be fetched (failed
// request). base is the script URL as requests use it. Blocks its caller, which must be the
// application's thread; the window keeps painting meanwhile.
LogFetchResult fetchLogs(ScriptClient& client, const std::string& base, const std::vector<std::string>& shortStrings,
    LogCache& cache, const TakeLog& take, const LogFetchSettings& settings = {}, const CountProgress& progress = {});

} // namespace datalist
