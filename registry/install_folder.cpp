// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "registry/install_folder.h"

#include "platform/ftp_messages.h"
#include "platform/ftp_session.h"
#include "platform/prompts.h"
#include "registry/messages.h"

#include <algorithm>

namespace registry {

namespace {

// The level is in the current folder's listing: it exists, so making it would not help.
bool listed(net::FtpSession& ftp, const QString& level)
{
    const net::FtpValue<std::vector<std::string>> names = ftp.list();
    if (!names.ok())
        return false;
    const std::string wire = ftp.wire(level);
    return std::find(names.value.begin(), names.value.end(), wire) != names.value.end();
}

} // namespace

bool enterInstallFolder(net::FtpSession& ftp, const QString& folder, prompts::Prompts& prompts)
{
    const net::FtpResult entered = ftp.changeDir(folder);
    if (entered.ok())
        return true;
    // The user stopped the installation: nothing more to ask or tell.
    if (entered.failure == net::FtpFailure::Cancelled)
        return false;
    const auto refuse = [&] {
        prompts.message(net::msg::ftpEnterFolderFailed(folder));
        return false;
    };

    // Walk down from the root (or the login folder) to the first level that cannot be entered.
    QString reached = folder.startsWith(u'/') ? QStringLiteral("/") : QString();
    if (!reached.isEmpty() && !ftp.changeDir(reached).ok())
        return refuse();
    const QStringList levels = folder.split(u'/', Qt::SkipEmptyParts);
    qsizetype missing = 0;
    net::FtpResult step;
    while (missing < levels.size() && (step = ftp.changeDir(levels[missing])).ok())
        reached += levels[missing++] + u'/';
    if (step.failure == net::FtpFailure::Cancelled)
        return false;
    if (missing == levels.size() || levels[missing] == u"." || levels[missing] == u".."
        || listed(ftp, levels[missing]))
        return refuse();

    if (!prompts.question(msg::makeFolderQuestion(folder)))
        return false;
    for (qsizetype i = missing; i < levels.size(); ++i) {
        reached += levels[i] + u'/';
        const net::FtpResult made = ftp.makeDir(levels[i]);
        if (made.failure == net::FtpFailure::Cancelled)
            return false;
        if (!made.ok()) {
            prompts.message(msg::folderNotMadeOnServer(reached));
            return false;
        }
        if (!ftp.changeDir(levels[i]).ok())
            return refuse();
    }
    return true;
}

} // namespace registry
