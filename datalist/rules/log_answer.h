// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The logs request of the scripts, which sends many logs in one answer, each from the byte the
// caller holds already: its query and its answer. No widgets, no network.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datalist {

struct LogAsk
{
    std::string shortString; // isShortString
    std::int64_t from = 0; // the bytes of the log held already
};

// One log's part of an answer.
struct LogPart
{
    std::string shortString;
    std::int64_t size = -1; // the log's size now; -1 when the server has no log for it
    std::int64_t from = 0; // where bytes start in the log
    std::string bytes;
    std::string check; // MD5 (hex) of the log's first min(from, 256) bytes
};

// "strings=", the short strings, "&from=", their offsets, "&max=" and the most bytes of an answer.
std::string logsQuery(const std::vector<LogAsk>& asked, std::size_t maxBytes);

// The parts of a logs answer, one per string asked, in order; nothing when the answer is not a
// whole one for those strings (scripts without the logs request answer with a page of their own).
std::optional<std::vector<LogPart>> readLogsAnswer(std::string_view body, const std::vector<LogAsk>& asked);

// The check a part carries, from the bytes held: MD5 (hex) of the first min(from, 256) of them.
std::string headCheck(std::string_view held, std::int64_t from);

} // namespace datalist
