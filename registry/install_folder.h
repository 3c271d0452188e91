// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The installer's way into the script folder: a folder that does not exist yet is made, level by
// level, once the user has said so.

#include <QString>

namespace net {
class FtpSession;
}
namespace prompts {
class Prompts;
}

namespace registry {

// Enters folder on the logged-in session. Where levels of it are missing, one question naming the
// folder offers to make them; a Yes makes each missing level (MKD) and enters it. A level that is
// there but cannot be entered, and a level that cannot be made, are told in a message. True when
// the session stands in the folder.
bool enterInstallFolder(net::FtpSession& ftp, const QString& folder, prompts::Prompts& prompts);

} // namespace registry
