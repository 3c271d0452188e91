// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// "etc/config.ini": section "ENV", key "AUTOINST", "1" or "0" — the ticked state of chkAutoInst.

#include "core/files/file_result.h"

#include <QString>

#include <string>
#include <vector>

namespace files {

inline constexpr char16_t kConfigIniPath[] = u"etc/config.ini";

// The rules on the file's lines: the value, and the lines with it set (every other line kept).
bool autoInstallIn(const std::vector<std::string>& lines);
std::vector<std::string> withAutoInstall(const std::vector<std::string>& lines, bool ticked);

// Missing file, section or key, or a value that is not a number: false. Any non-zero number: true.
bool readAutoInstall(const QString& workDir);

// Sets AUTOINST and keeps every other line of the file; the file is written whole or not at all.
SaveResult writeAutoInstall(const QString& workDir, bool ticked);

} // namespace files
