// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Address privacy of each server, beside the server list like the transports: "data/privacy.lst"
// (UTF-8, CR LF) holds the script URL of every server whose scripts store visitors' addresses cut
// to their network, one a line. A server without a line, and every server of a list without the
// file (registered before the setting), stores whole addresses.

#include "core/files/file_result.h"
#include "core/files/server_entry.h"

#include <string>
#include <string_view>
#include <vector>

namespace files {

inline constexpr char16_t kServerPrivacyPath[] = u"data/privacy.lst";

std::string serverPrivacyBytes(const std::vector<ServerEntry>& entries);
void applyServerPrivacy(std::string_view bytes, std::vector<ServerEntry>* entries);

// Reads "data/privacy.lst" (missing: none on) into the entries.
void loadServerPrivacy(const QString& workDir, std::vector<ServerEntry>* entries);
// Writes "data/privacy.lst" whole, or removes it when no entry has the setting on.
SaveResult saveServerPrivacy(const QString& workDir, const std::vector<ServerEntry>& entries);

} // namespace files
