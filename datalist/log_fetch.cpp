// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/log_fetch.h"

#include "datalist/rules/access_count_rules.h"
#include "datalist/rules/log_answer.h"
#include "datalist/rules/log_cache.h"
#include "platform/blocking_call.h"
#include "platform/bulk_get.h"
#include "server/client/script_client.h"

#include <algorithm>
#include <future>
#include <map>
#include <optional>
#include <set>

namespace datalist {

namespace {

// One request: a logs request for several strings, or one whole log.
struct Job
{
    // Never empty: a whole job carries exactly one ask, a logs request up to counts.perRequest of
    // them.
    std::vector<LogAsk> asks;
    // Chooses the URL in runRound and also how its answer is read: as the log itself, or as parts
    // for readLogsAnswer.
    bool whole = false;
};

// What this run knows of one log. It starts from the cached copy and grows as parts arrive.
struct Held
{
    // Their number is also the offset from which the next request asks, so they must stay an
    // unbroken beginning of the log.
    std::string bytes;
    // Set by finish() alone; missing() then leaves the string out of later rounds.
    bool done = false;
};

// Serves a single call of fetchLogs. It keeps references to that call's arguments, so it must not
// outlive them.
class LogRun
{
public:
    LogRun(ScriptClient& client, std::string base, LogCache& cache, const LogFetchSettings& settings,
        const TakeLog& take, const CountProgress& progress, int total)
        : m_client(client)
        , m_base(std::move(base))
        , m_cache(cache)
        , m_settings(settings)
        , m_take(take)
        , m_progress(progress)
        , m_total(total)
    {
        // The bulk requests take over the client's settings and cookies, so they belong to the
        // same logged-in conversation as the first request.
        m_bulk.http = client.http().settings();
        // One limit serves both kinds of request, so the larger one counts. With the default of 8
        // MiB a logs answer may reach 8388608 + 65536 = 8454144 bytes, which leaves room for what
        // it carries besides the logs.
        m_bulk.maxBodyBytes = std::max(settings.answerMaxBytes + 64 * 1024, settings.counts.logMaxBytes);
        m_bulk.cookies = client.http().cookies();
        m_bulk.maxInFlight = std::max(1, settings.counts.parallel);
        // All requests go to the same base URL, so a smaller limit per host would hold the run
        // below maxInFlight.
        m_bulk.maxPerHost = m_bulk.maxInFlight;
    }

    // The strings must be distinct, or progress would count some twice, and there must be at least
    // one, since the first chunk is used unchecked. fetchLogs sees to both.
    LogFetchResult run(const std::vector<std::string>& strings)
    {
        for (const std::string& shortString : strings)
            m_held[shortString].bytes = m_cache.bytes(shortString);
        // The first request on the client itself tells whether the scripts know the logs request.
        std::vector<std::vector<std::string>> parts = chunks(strings);
        const std::vector<LogAsk> firstAsks = asksOf(parts.front());
        const net::HttpResult first = m_client.get(logsUrl(firstAsks));
        count(first);
        std::vector<Job> jobs;
        // Three outcomes: a readable answer is taken and the rest is asked in rounds; a page that
        // is no logs answer, or a 404, switches to whole logs; with another failure parts stays as
        // it is, so the first chunk is asked again in the first round.
        if (const std::optional<std::vector<LogPart>> answer
            = first.ok() ? readLogsAnswer(first.body, firstAsks) : std::nullopt) {
            takeParts(*answer);
            parts = chunks(missing(strings));
        } else if (first.ok() || (first.failure == net::HttpFailure::Status && first.status == 404)) {
            // Scripts installed by older versions: every log whole, one request each.
            for (const std::string& shortString : strings)
                jobs.push_back({ { { shortString, 0 } }, true });
            // The jobs above cover every string already; parts left here would ask for them a
            // second time.
            parts.clear();
        }
        // Rounds until every log is whole: the logs an answer had no room for, or that were
        // replaced on the server, are asked again. A round that brings nothing ends it.
        while (true) {
            for (const std::vector<std::string>& part : parts)
                jobs.push_back({ asksOf(part), false });
            if (jobs.empty())
                break;
            // m_steps moves when a log is finished, extended or found replaced. Comparing it
            // around the round keeps the loop from asking for ever when answers come but bring
            // nothing.
            const int before = m_steps;
            runRound(jobs);
            jobs.clear();
            const std::vector<std::string> left = missing(strings);
            if (m_steps == before) {
                for (const std::string& shortString : left)
                    fail(shortString);
                break;
            }
            // Cut anew, so the strings still open are packed into as few requests as perRequest
            // allows.
            parts = chunks(left);
        }
        m_result.complete = m_failed.empty();
        return m_result;
    }

private:
    // Failed strings are left out as well as finished ones, so a failed request is not repeated in
    // a later round.
    std::vector<std::string> missing(const std::vector<std::string>& strings)
    {
        std::vector<std::string> left;
        for (const std::string& shortString : strings)
            if (!m_held[shortString].done && !m_failed.count(shortString))
                left.push_back(shortString);
        return left;
    }

    std::vector<std::vector<std::string>> chunks(const std::vector<std::string>& strings) const
    {
        // At least 1, or the loop below would never advance. Five strings with perRequest 2 give
        // chunks of 2, 2 and 1.
        const auto size = static_cast<std::size_t>(std::max(1, m_settings.counts.perRequest));
        std::vector<std::vector<std::string>> parts;
        for (std::size_t i = 0; i < strings.size(); i += size)
            parts.emplace_back(strings.begin() + static_cast<std::ptrdiff_t>(i),
                strings.begin() + static_cast<std::ptrdiff_t>(std::min(strings.size(), i + size)));
        return parts;
    }

    std::vector<LogAsk> asksOf(const std::vector<std::string>& strings)
    {
        std::vector<LogAsk> asks;
        // The number of bytes held is the offset of the first byte wanted: 1200 bytes held ask
        // from 1200, nothing held asks from 0.
        for (const std::string& shortString : strings)
            asks.push_back({ shortString, static_cast<std::int64_t>(m_held[shortString].bytes.size()) });
        return asks;
    }

    std::string logsUrl(const std::vector<LogAsk>& asks) const
    {
        // Letters, digits and commas: no percent-encoding needed.
        return m_base + "logget.php?mode=logs&" + logsQuery(asks, m_settings.answerMaxBytes);
    }

    // Failed requests count too, with whatever body they brought.
    void count(const net::HttpResult& result)
    {
        m_result.bytesReceived += static_cast<std::int64_t>(result.body.size());
        ++m_result.requests;
    }

    // take gets a view into held.bytes, which is complete by now. The step is counted here so that
    // a log found already up to date, which brings no bytes, still moves the round forward.
    void finish(const std::string& shortString)
    {
        ++m_steps;
        Held& held = m_held[shortString];
        held.done = true;
        if (m_take)
            m_take(shortString, held.bytes);
        ++m_done;
        if (m_progress)
            m_progress(m_done, m_total);
    }

    // Counts towards m_done, so progress still reaches the total, but not towards m_steps. take is
    // not called.
    void fail(const std::string& shortString)
    {
        m_failed.insert(shortString);
        ++m_done;
        if (m_progress)
            m_progress(m_done, m_total);
    }

    void takeParts(const std::vector<LogPart>& parts)
    {
        for (const LogPart& part : parts) {
            Held& held = m_held[part.shortString];
            // A negative size stands for no log: the cached copy goes and take receives an empty
            // one.
            if (part.size < 0) {
                held.bytes.clear();
                m_cache.remove(part.shortString);
                finish(part.shortString);
                continue;
            }
            // A part is appended only if it starts exactly where the held bytes end and its check
            // matches the one computed over them. Otherwise bytes of two different logs could be
            // joined.
            const bool continues = part.from > 0 && part.from == static_cast<std::int64_t>(held.bytes.size())
                && part.check == headCheck(held.bytes, part.from);
            if (part.from > 0 && !continues) {
                // Replaced on the server since: asked again from its first byte.
                ++m_steps;
                held.bytes.clear();
                m_cache.remove(part.shortString);
                continue;
            }
            // An empty part of a log that is not yet whole is no step, which lets run() notice a
            // round without progress.
            if (!part.bytes.empty())
                ++m_steps;
            if (continues)
                held.bytes += part.bytes;
            else
                held.bytes = part.bytes;
            // A part that continues but brings no bytes leaves the cache alone. An empty part from
            // byte 0 is stored, so an empty log replaces an older copy.
            if (!part.bytes.empty() || !continues) {
                if (!(continues ? m_cache.append(part.shortString, part.bytes)
                                : m_cache.store(part.shortString, held.bytes)))
                    m_cache.remove(part.shortString);
            }
            // With 1200 bytes held, a part of 300 and a size of 1500 finish the log. With a size
            // of 2000 it stays open, and the next round asks from 1500.
            if (part.from + static_cast<std::int64_t>(part.bytes.size()) == part.size)
                finish(part.shortString);
        }
    }

    // Returns only after the bulk run has finished, which is what lets the handlers use jobs and
    // the other locals by reference.
    void runRound(const std::vector<Job>& jobs)
    {
        std::vector<std::string> urls;
        for (const Job& job : jobs)
            urls.push_back(job.whole ? m_base + "logget.php?string=" + job.asks.front().shortString : logsUrl(job.asks));
        net::BulkGet bulk(urls, m_bulk);
        std::promise<void> finished;
        QObject::connect(&bulk, &net::BulkGet::done, &bulk, [&](int index, const net::HttpResult& result) {
            // The URLs were built in the order of the jobs, so a result's index is also its job's
            // index.
            const Job& job = jobs[static_cast<std::size_t>(index)];
            count(result);
            if (job.whole) {
                const std::string& shortString = job.asks.front().shortString;
                // A 404 here means the string has no log, so it finishes as an empty one; other
                // failures leave the cached copy untouched.
                if (result.ok() || (result.failure == net::HttpFailure::Status && result.status == 404)) {
                    m_held[shortString].bytes = result.ok() ? result.body : std::string();
                    m_cache.store(shortString, m_held[shortString].bytes);
                    finish(shortString);
                } else {
                    fail(shortString);
                }
            } else if (const std::optional<std::vector<LogPart>> answer
                = result.ok() ? readLogsAnswer(result.body, job.asks) : std::nullopt) {
                takeParts(*answer);
            } else {
                // Without a readable answer nothing is known about any string of the request, so
                // all of them fail.
                for (const LogAsk& ask : job.asks)
                    fail(ask.shortString);
            }
        });
        QObject::connect(&bulk, &net::BulkGet::finished, &bulk, [&finished] { finished.set_value(); });
        bulk.start();
        // The results arrive as queued signals on this thread, which the wait keeps delivering.
        std::future<void> end = finished.get_future();
        net::runBlocking([&end] { end.wait(); });
    }

    ScriptClient& m_client;
    std::string m_base;
    LogCache& m_cache;
    const LogFetchSettings& m_settings;
    const TakeLog& m_take;
    const CountProgress& m_progress;
    int m_total = 0;
    // Logs finished or failed so far, as told to m_progress.
    int m_done = 0;
    int m_steps = 0; // logs finished, extended or found replaced: a round without any is stuck
    net::BulkSettings m_bulk;
    std::map<std::string, Held> m_held;
    std::set<std::string> m_failed;
    LogFetchResult m_result;
};

} // namespace

LogFetchResult fetchLogs(ScriptClient& client, const std::string& base, const std::vector<std::string>& shortStrings,
    LogCache& cache, const TakeLog& take, const LogFetchSettings& settings, const CountProgress& progress)
{
    // Each short string is asked for once, however many rows share it.
    std::vector<std::string> asked;
    // Keeps the first appearance of each string and its place: "a1", "B", "a1" leaves only "a1",
    // since "B" is no short string.
    std::set<std::string> seen;
    for (const std::string& shortString : shortStrings)
        if (isShortString(shortString) && seen.insert(shortString).second)
            asked.push_back(shortString);
    const int total = static_cast<int>(asked.size());
    if (progress)
        progress(0, total);
    LogFetchResult result;
    // LogRun needs at least one string. With none the default result stands: complete, with no
    // requests.
    if (!asked.empty())
        result = LogRun(client, base, cache, settings, take, progress, total).run(asked);
    cache.trim();
    return result;
}

} // namespace datalist
