// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// A list above the upload limits of the server's PHP goes to "sync.php" in pieces below them,
// which the script puts in place only when they add up to the whole list.

#include <cstddef>
#include <optional>
#include <string>

class ScriptClient;

namespace datalist {

// The limits the scripts report, in bytes; 0 where PHP sets none.
struct UploadLimits
{
    long long uploadMax = 0;
    long long postMax = 0;
};

// The limits from the answer to "sync.php?mode=limits"; nothing from scripts that have no such
// answer (installed by older versions).
std::optional<UploadLimits> parseUploadLimits(const std::string& body);
std::optional<UploadLimits> askUploadLimits(ScriptClient& client, const std::string& base);

// Bytes of the list one request may carry under those limits; 0 for no limit.
long long pieceRoom(const UploadLimits& limits);

enum class PiecesSent
{
    Done,
    Stale, // the server's list is no longer the one with `stamp`: nothing was replaced
    RequestFailed,
    Refused, // answered without success: nothing was replaced
};

// Sends `list` in pieces of at most `room` bytes, then has it replace the list with `stamp`.
PiecesSent sendInPieces(ScriptClient& client, const std::string& base, const std::string& list,
    const std::string& stamp, long long room);

} // namespace datalist
