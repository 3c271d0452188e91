// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Sends one shortening post on a logged-in conversation: the shortening page, the CSV batch and
// the three-way dialog all shorten through here.

#include "platform/http.h"

#include <QString>

#include <optional>

class ScriptClient;
struct ServerEntry;
namespace prompts {
class Prompts;
}

namespace shortening {

struct ShortenAnswer;
struct ShortenFields;
struct ShortenPost;

// check_proc on checking, then script_login on loggingIn with the server's password; a failure
// shows its message ("…動作していません..." or "ログインエラー") and gives false.
bool scriptReady(
    ScriptClient& checking, ScriptClient& loggingIn, const ServerEntry& server, prompts::Prompts& prompts);
inline bool scriptReady(ScriptClient& client, const ServerEntry& server, prompts::Prompts& prompts)
{
    return scriptReady(client, client, server, prompts);
}

// Sets the post's Referer on the conversation, then posts its body. A failure does not reset
// the conversation; each caller decides.
net::HttpResult sendShortenPost(ScriptClient& client, const ShortenPost& post);

// One shortening of the fields on the server of that script URL. A post that fails resets the
// conversation, shows "短縮エラー" and gives nullopt; so does a URL or short string that
// Shift-JIS cannot write, which is not posted at all. An entry too long for the server's list
// is not posted either; the user is told so.
std::optional<ShortenAnswer> shortenOnce(
    ScriptClient& client, const QString& scriptUrl, const ShortenFields& fields, prompts::Prompts& prompts);

} // namespace shortening
