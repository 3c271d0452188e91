// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

#include <string>

namespace registry {

// FTP user, password and path go out in the local code page, as every local text of the program;
// what has no CP932 form goes out as UTF-8. The installer and the data list transfer log in alike.
std::string ftpBytes(const QString& text);

} // namespace registry
