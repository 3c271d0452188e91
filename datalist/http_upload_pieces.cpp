// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/http_upload_pieces.h"

#include "platform/blocking_call.h"
#include "server/client/script_client.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <regex>

namespace datalist {

namespace {

// Room a multipart request needs beyond the piece: boundaries, part headers, the request line.
constexpr long long kRequestOverhead = 64 * 1024;
// Floor for a piece, used by pieceRoom and again by sendInPieces, so that a post limit smaller
// than the request overhead still gives a positive size.
constexpr long long kSmallestPiece = 4 * 1024;

// A name of this upload alone, so that two uploads never add to each other's pieces.
std::string uploadId()
{
    // 128 random bits become 32 hex digits, which can stand in a query string without escaping.
    std::array<quint32, 4> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof(words)).toHex().toStdString();
}

std::string sha1Hex(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}

// Judges the body alone, so callers test ok() first to tell a failed request from an answer that
// refuses.
bool succeeded(const net::HttpResult& answer)
{
    return answer.body.find(">success<") != std::string::npos;
}

} // namespace

std::optional<UploadLimits> parseUploadLimits(const std::string& body)
{
    // At most 18 digits keep each number within long long, so std::stoll cannot overflow; a longer
    // run of digits does not match and counts as no answer.
    static const std::regex answer("<p>limits ([0-9]{1,18}) ([0-9]{1,18})</p>");
    std::smatch found;
    if (!std::regex_search(body, found, answer))
        return std::nullopt;
    return UploadLimits { std::stoll(found[1].str()), std::stoll(found[2].str()) };
}

std::optional<UploadLimits> askUploadLimits(ScriptClient& client, const std::string& base)
{
    // Older scripts refuse the request; the client keeps its login for the upload that follows.
    const net::HttpResult answer = client.get(base + "sync.php?mode=limits");
    // A failed request and an answer without limits look the same to the caller: nullopt, which
    // differs from limits of 0.
    return answer.ok() ? parseUploadLimits(answer.body) : std::nullopt;
}

long long pieceRoom(const UploadLimits& limits)
{
    long long room = 0;
    if (limits.uploadMax > 0)
        room = limits.uploadMax;
    if (limits.postMax > 0) {
        // Only the post limit covers the whole request, so only it pays for the overhead: 8388608
        // leaves 8323072, while 65536 would leave 0 and is raised to 4096.
        const long long body = std::max(limits.postMax - kRequestOverhead, kSmallestPiece);
        // The smaller limit wins: an uploadMax of 2097152 with a postMax of 8388608 gives 2097152.
        room = room > 0 ? std::min(room, body) : body;
    }
    return room > 0 ? std::max(room, kSmallestPiece) : 0;
}

PiecesSent sendInPieces(ScriptClient& client, const std::string& base, const std::string& list,
    const std::string& stamp, long long room)
{
    const std::string id = uploadId();
    // A room of 0 becomes 4096 here; a step of 0 would keep the loop at the same offset forever.
    const std::size_t step = static_cast<std::size_t>(std::max(room, kSmallestPiece));
    // With a step of 4096, a list of 10000 bytes goes out at offsets 0, 4096 and 8192, the last
    // piece holding 1808 bytes. An empty list sends no piece and goes straight to the closing
    // request.
    for (std::size_t offset = 0; offset < list.size(); offset += step) {
        net::MultipartPart part;
        part.name = "upload_file";
        part.data = list.substr(offset, step);
        part.fileName = "datalist.piece";
        part.contentType = "application/octet-stream";
        const net::HttpResult answer = client.postMultipart(
            base + "sync.php?mode=piece&upload=" + id + "&offset=" + std::to_string(offset), { part });
        // The first piece that fails ends the upload before the closing request, the one that asks
        // for the replacement.
        if (!answer.ok())
            return PiecesSent::RequestFailed;
        if (!succeeded(answer))
            return PiecesSent::Refused;
    }
    // The stamp rule holds here as for a list in one request.
    const net::HttpResult answer
        = client.post(base + "sync.php?mode=put&upload=" + id + "&size=" + std::to_string(list.size())
                + "&sha1=" + net::runBlocking([&list] { return sha1Hex(list); }) + "&stamp=" + stamp,
            "", "application/x-www-form-urlencoded");
    if (!answer.ok())
        return PiecesSent::RequestFailed;
    // Tested before success, as a stale answer would otherwise come back as Refused and the caller
    // could not tell that reading and merging again may help.
    if (answer.body.find(">stale<") != std::string::npos)
        return PiecesSent::Stale;
    return succeeded(answer) ? PiecesSent::Done : PiecesSent::Refused;
}

} // namespace datalist
