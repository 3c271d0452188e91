// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/access_count_fetch.h"

#include "datalist/rules/access_count_rules.h"
#include "platform/blocking_call.h"
#include "platform/bulk_get.h"
#include "server/client/script_client.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <future>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace datalist {

namespace {

using Counts = std::unordered_map<std::string, int>;

// One request's worth of work: a counts request for several strings, or one log.
struct Job
{
    std::vector<std::string> strings;
    bool counts = false;
};

std::string countsUrl(const std::string& base, const std::vector<std::string>& strings)
{
    // "strings=" and the list, which needs no percent-encoding: letters, digits and commas.
    return base + "logget.php?mode=count&" + countQuery(strings);
}

std::string logUrl(const std::string& base, const std::string& shortString)
{
    // Short strings are letters and digits: sent without percent-encoding.
    return base + "logget.php?string=" + shortString;
}

// Scripts installed by older versions answer a counts request as a log request without a short
// string: not found, or a page without the counts. A server error or a lost connection says
// nothing of the kind.
bool scriptsLackCounts(const net::HttpResult& first)
{
    return first.ok() || (first.failure == net::HttpFailure::Status && first.status == 404);
}

// The length of a counts request's list that every server takes in its address.
constexpr std::size_t kQueryBudget = 1900;

// The strings in requests of at most size strings and at most kQueryBudget characters of list.
std::vector<std::vector<std::string>> chunks(const std::vector<std::string>& strings, std::size_t size)
{
    std::vector<std::vector<std::string>> parts;
    std::size_t length = 0;
    for (const std::string& shortString : strings) {
        if (parts.empty() || parts.back().size() >= size || length + shortString.size() + 1 > kQueryBudget) {
            parts.emplace_back();
            length = 0;
        }
        parts.back().push_back(shortString);
        length += shortString.size() + 1;
    }
    return parts;
}

// The jobs side by side over the client's session; a counts request without a counts answer is
// done again as one log request per string. done counts the strings finished.
class CountRun
{
public:
    CountRun(ScriptClient& client, std::string base, const CountFetchSettings& settings,
        const CountProgress& progress, int total)
        : m_base(std::move(base))
        , m_progress(progress)
        , m_total(total)
    {
        m_bulk.http = client.http().settings();
        m_bulk.maxBodyBytes = settings.logMaxBytes;
        m_bulk.cookies = client.http().cookies();
        m_bulk.maxInFlight = std::max(1, settings.parallel);
        // Every request goes to the one script host.
        m_bulk.maxPerHost = m_bulk.maxInFlight;
    }

    void run(std::vector<Job> jobs, Counts& counts, int& done)
    {
        while (!jobs.empty()) {
            std::vector<Job> again;
            runRound(jobs, counts, done, again);
            jobs = std::move(again);
        }
    }

private:
    void runRound(const std::vector<Job>& jobs, Counts& counts, int& done, std::vector<Job>& again)
    {
        std::vector<std::string> urls;
        for (const Job& job : jobs)
            urls.push_back(job.counts ? countsUrl(m_base, job.strings) : logUrl(m_base, job.strings.front()));
        net::BulkGet bulk(urls, m_bulk);
        std::promise<void> finished;
        QObject::connect(&bulk, &net::BulkGet::done, &bulk, [&](int index, const net::HttpResult& result) {
            const Job& job = jobs[static_cast<std::size_t>(index)];
            if (!job.counts) {
                counts[job.strings.front()] = result.ok() ? countLogLines(result.body) : 0;
                ++done;
            } else if (const std::optional<std::map<std::string, int>> answer
                = result.ok() ? readCountAnswer(result.body, job.strings) : std::nullopt) {
                for (const std::string& shortString : job.strings)
                    counts[shortString] = answer->at(shortString);
                done += static_cast<int>(job.strings.size());
            } else {
                for (const std::string& shortString : job.strings)
                    again.push_back({ { shortString }, false });
            }
            if (m_progress)
                m_progress(done, m_total);
        });
        QObject::connect(&bulk, &net::BulkGet::finished, &bulk, [&finished] { finished.set_value(); });
        bulk.start();
        // The results arrive as queued signals on this thread, which the wait keeps delivering.
        std::future<void> end = finished.get_future();
        net::runBlocking([&end] { end.wait(); });
    }

    std::string m_base;
    const CountProgress& m_progress;
    int m_total = 0;
    net::BulkSettings m_bulk;
};

} // namespace

std::vector<int> fetchAccessCounts(ScriptClient& client, const std::string& base,
    const std::vector<std::string>& shortStrings, const CountFetchSettings& settings,
    const CountProgress& progress)
{
    // Each short string is asked for once, however many rows share it. A long list takes a while:
    // on a worker while the window paints.
    const std::vector<std::string> asked = net::runBlocking([&shortStrings] {
        std::vector<std::string> once;
        std::unordered_set<std::string_view> seen;
        seen.reserve(shortStrings.size());
        for (const std::string& shortString : shortStrings)
            if (isShortString(shortString) && seen.insert(shortString).second)
                once.push_back(shortString);
        return once;
    });
    const int total = static_cast<int>(asked.size());
    int done = 0;
    if (progress)
        progress(0, total);

    Counts counts;
    if (!asked.empty()) {
        const auto perRequest = static_cast<std::size_t>(std::max(1, settings.perRequest));
        std::vector<std::vector<std::string>> parts = chunks(asked, perRequest);
        // The first counts request on the client itself tells whether the scripts know it.
        const net::HttpResult first = client.get(countsUrl(base, parts.front()));
        const std::optional<std::map<std::string, int>> firstCounts
            = first.ok() ? readCountAnswer(first.body, parts.front()) : std::nullopt;
        std::vector<Job> jobs;
        counts.reserve(asked.size());
        if (firstCounts) {
            counts.insert(firstCounts->begin(), firstCounts->end());
            done = static_cast<int>(parts.front().size());
            if (progress)
                progress(done, total);
        } else if (scriptsLackCounts(first)) {
            for (const std::string& shortString : asked)
                jobs.push_back({ { shortString }, false });
            parts.clear();
        } else {
            // The scripts have the request, but this one failed: its strings one log at a time.
            for (const std::string& shortString : parts.front())
                jobs.push_back({ { shortString }, false });
        }
        for (std::size_t i = 1; i < parts.size(); ++i)
            jobs.push_back({ std::move(parts[i]), true });
        CountRun(client, base, settings, progress, total).run(std::move(jobs), counts, done);
    }

    return net::runBlocking([&shortStrings, &counts] {
        std::vector<int> result;
        result.reserve(shortStrings.size());
        for (const std::string& shortString : shortStrings) {
            const auto found = counts.find(shortString);
            result.push_back(found == counts.end() ? 0 : found->second);
        }
        return result;
    });
}

} // namespace datalist
