// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The FTP transport of each server, beside the server list rather than in it: "data/server.lst"
// keeps its seven fields, so that a list written by this program loads unchanged in one that knows
// only those. "data/transport.lst" (UTF-8, CR LF) holds one line per server that does not use
// plain FTP: "ftps" or "sftp", a tab, and the server's script URL, which the registration keeps
// unique. A server without a line, and every server of a list without the file, is plain FTP.

#include "core/files/file_result.h"
#include "core/files/server_entry.h"

#include <string>
#include <string_view>
#include <vector>

namespace files {

inline constexpr char16_t kServerTransportPath[] = u"data/transport.lst";

// The file's bytes for the entries; empty when every one is plain FTP.
std::string serverTransportBytes(const std::vector<ServerEntry>& entries);

// Sets each entry's transport from the bytes by its script URL; entries without a line are plain.
void applyServerTransports(std::string_view bytes, std::vector<ServerEntry>* entries);

// Reads "data/transport.lst" (missing: all plain) into the entries.
void loadServerTransports(const QString& workDir, std::vector<ServerEntry>* entries);

// Writes "data/transport.lst" whole, or removes it when every entry is plain FTP.
SaveResult saveServerTransports(const QString& workDir, const std::vector<ServerEntry>& entries);

} // namespace files
