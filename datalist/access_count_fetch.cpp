// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/access_count_fetch.h"

#include "datalist/rules/access_count_rules.h"
#include "platform/blocking_call.h"
#include "server/client/script_client.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <thread>

namespace datalist {

namespace {

constexpr int kProgressEveryMs = 50;
const std::string kFormType = "application/x-www-form-urlencoded";

using Counts = std::map<std::string, int>;

std::optional<Counts> askCounts(
    net::HttpClient& http, const std::string& base, const std::vector<std::string>& strings)
{
    const net::HttpResult answer
        = http.post(base + "logget.php?mode=count", countRequestBody(strings), kFormType);
    if (!answer.ok())
        return std::nullopt;
    return readCountAnswer(answer.body, strings);
}

int countOneLog(net::HttpClient& http, const std::string& base, const std::string& shortString)
{
    // Short strings are letters and digits: sent without percent-encoding.
    const net::HttpResult answer = http.get(base + "logget.php?string=" + shortString);
    return answer.ok() ? countLogLines(answer.body) : 0;
}

// One request's worth of work: a counts request for several strings, or one log.
struct Job
{
    std::vector<std::string> strings;
    bool counts = false;
};

class Pool
{
public:
    Pool(const net::HttpSettings& http, std::vector<std::string> cookies, std::string base)
        : m_http(http)
        , m_cookies(std::move(cookies))
        , m_base(std::move(base))
    { }

    // Runs every job, up to `parallel` at once; the counts of all of them.
    Counts run(const std::vector<Job>& jobs, int parallel, std::atomic<int>& done)
    {
        std::vector<Counts> results(jobs.size());
        std::atomic<std::size_t> next { 0 };
        auto worker = [&] {
            net::HttpClient http(m_http);
            http.addCookies(m_cookies);
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                results[i] = runJob(http, jobs[i], done);
            }
        };
        const int threads = std::clamp(parallel, 1, static_cast<int>(std::max<std::size_t>(jobs.size(), 1)));
        net::runBlocking([&] {
            std::vector<std::thread> running;
            for (int t = 0; t < threads; ++t)
                running.emplace_back(worker);
            for (std::thread& thread : running)
                thread.join();
        });
        Counts all;
        for (Counts& part : results)
            all.merge(part);
        return all;
    }

private:
    Counts runJob(net::HttpClient& http, const Job& job, std::atomic<int>& done) const
    {
        if (job.counts) {
            if (std::optional<Counts> counts = askCounts(http, m_base, job.strings)) {
                done += static_cast<int>(job.strings.size());
                return *counts;
            }
        }
        // Without an answer of many, each log on its own.
        Counts counts;
        for (const std::string& shortString : job.strings) {
            counts[shortString] = countOneLog(http, m_base, shortString);
            ++done;
        }
        return counts;
    }

    net::HttpSettings m_http;
    std::vector<std::string> m_cookies;
    std::string m_base;
};

std::vector<std::vector<std::string>> chunks(const std::vector<std::string>& strings, std::size_t size)
{
    std::vector<std::vector<std::string>> parts;
    for (std::size_t i = 0; i < strings.size(); i += size)
        parts.emplace_back(strings.begin() + static_cast<std::ptrdiff_t>(i),
            strings.begin() + static_cast<std::ptrdiff_t>(std::min(strings.size(), i + size)));
    return parts;
}

// Reports the progress from the user-interface thread while the pool runs.
class ProgressTicker
{
public:
    ProgressTicker(const CountProgress& progress, const std::atomic<int>& done, int total)
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!progress || !app || QThread::currentThread() != app->thread())
            return;
        m_timer.emplace();
        m_timer->setInterval(kProgressEveryMs);
        QObject::connect(
            &*m_timer, &QTimer::timeout, [&progress, &done, total] { progress(done.load(), total); });
        m_timer->start();
    }

private:
    std::optional<QTimer> m_timer;
};

} // namespace

std::vector<int> fetchAccessCounts(ScriptClient& client, const std::string& base,
    const std::vector<std::string>& shortStrings, const CountFetchSettings& settings,
    const CountProgress& progress)
{
    // Each short string is asked for once, however many rows share it.
    std::vector<std::string> asked;
    for (const std::string& shortString : shortStrings)
        if (isShortString(shortString) && std::find(asked.begin(), asked.end(), shortString) == asked.end())
            asked.push_back(shortString);
    const int total = static_cast<int>(asked.size());
    std::atomic<int> done { 0 };
    if (progress)
        progress(0, total);

    Counts counts;
    if (!asked.empty()) {
        const auto perRequest = static_cast<std::size_t>(std::max(1, settings.perRequest));
        std::vector<std::vector<std::string>> parts = chunks(asked, perRequest);
        // The first counts request on the client itself tells whether the scripts know it.
        std::optional<Counts> first = askCounts(client.http(), base, parts.front());
        std::vector<Job> jobs;
        if (first) {
            counts = std::move(*first);
            done = static_cast<int>(parts.front().size());
            for (std::size_t i = 1; i < parts.size(); ++i)
                jobs.push_back({ std::move(parts[i]), true });
        } else {
            for (const std::string& shortString : asked)
                jobs.push_back({ { shortString }, false });
        }
        if (!jobs.empty()) {
            Pool pool(client.http().settings(), client.http().cookies(), base);
            const ProgressTicker ticker(progress, done, total);
            counts.merge(pool.run(jobs, settings.parallel, done));
        }
    }
    if (progress)
        progress(total, total);

    std::vector<int> result;
    result.reserve(shortStrings.size());
    for (const std::string& shortString : shortStrings) {
        const auto found = counts.find(shortString);
        result.push_back(found == counts.end() ? 0 : found->second);
    }
    return result;
}

} // namespace datalist
