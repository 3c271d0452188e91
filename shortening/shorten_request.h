// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Sends one shortening post on a logged-in conversation: the shortening page, the CSV batch and
// the three-way dialog all shorten through here.

#include "platform/http.h"

class ScriptClient;
struct ServerEntry;
namespace prompts {
class Prompts;
}

namespace shortening {

struct ShortenPost;

// check_proc on checking, then script_login on loggingIn with the server's password; a failure
// shows its message ("…動作していません..." or "ログインエラー") and gives false.
bool scriptReady(ScriptClient& checking, ScriptClient& loggingIn, const ServerEntry& server,
    prompts::Prompts& prompts);
inline bool scriptReady(ScriptClient& client, const ServerEntry& server, prompts::Prompts& prompts)
{
    return scriptReady(client, client, server, prompts);
}

// Sets the post's Referer on the conversation, then posts its body. A failure does not reset
// the conversation; each caller decides.
net::HttpResult sendShortenPost(ScriptClient& client, const ShortenPost& post);

} // namespace shortening
