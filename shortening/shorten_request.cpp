// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/shorten_request.h"

#include "core/files/server_entry.h"
#include "platform/prompts.h"
#include "platform/text_trim.h"
#include "server/client/script_client.h"
#include "shortening/rules/messages.h"
#include "shortening/rules/shorten_rules.h"

namespace shortening {

bool scriptReady(
    ScriptClient& checking, ScriptClient& loggingIn, const ServerEntry& server, prompts::Prompts& prompts)
{
    const QString scriptUrl = text::plainTrimmed(server.scriptUrl);
    if (!checking.check_proc(scriptUrl)) {
        prompts.message(msg::scriptNotRunning.toString());
        return false;
    }
    if (!loggingIn.script_login(scriptUrl, server.authPassword)) {
        prompts.message(msg::loginError.toString());
        return false;
    }
    return true;
}

net::HttpResult sendShortenPost(ScriptClient& client, const ShortenPost& post)
{
    client.http().setReferer(ScriptClient::withAsciiHost(post.referer.toStdString()));
    return client.post(post.url.toStdString(), post.body, post.contentType.toStdString());
}

std::optional<ShortenAnswer> shortenOnce(
    ScriptClient& client, const QString& scriptUrl, const ShortenFields& fields, prompts::Prompts& prompts)
{
    // A URL with a character Shift-JIS cannot write is not posted at all: any stand-in would
    // shorten another URL. The server refuses every such URL anyway, with the same message.
    if (storedLineBytes(fields) > serverLineMaxBytes) {
        prompts.message(msg::orgUrlTooLong.toString());
        return std::nullopt;
    }
    const std::optional<ShortenPost> post = shortenPost(scriptUrl, fields);
    net::HttpResult answer;
    if (post)
        answer = sendShortenPost(client, *post);
    if (!post || !answer.ok()) {
        client.reset_client();
        prompts.message(msg::shortenError.toString());
        return std::nullopt;
    }
    return readShortenAnswer(answer.body);
}

} // namespace shortening
