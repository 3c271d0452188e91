// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

#include <string>

namespace net {

// FTP user, password and path go out in the local code page, as every local text of the program;
// what has no CP932 form goes out as UTF-8. Every FTP login and path of the program (installer,
// data list transfer, picture upload) goes out by this one rule, so one server works for all.
std::string ftpBytes(const QString& text);

} // namespace net
