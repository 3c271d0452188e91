// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "analysis/visitors/own_address_fetch.h"

#include "server/client/script_client.h"

namespace analysis {

// Loads the own addresses kept for a server, asks the scripts which address they see, and adds a
// readable answer under today's date before saving. Otherwise the loaded list is returned
// unchanged and nothing is written.
visitors::OwnAddresses learnOwnAddress(
    ScriptClient& client, const QString& scriptUrl, const QDate& today, const visitors::OwnAddressStore& store)
{
    visitors::OwnAddresses own = store.load(scriptUrl);
    const net::HttpResult answer = client.get(ScriptClient::requestBase(scriptUrl) + "logget.php?mode=address");
    const std::optional<QString> address
        = answer.ok() ? visitors::readAddressAnswer(answer.body) : std::nullopt;
    if (address) {
        visitors::rememberOwnAddress(own, *address, today);
        store.save(scriptUrl, own);
    }
    return own;
}

} // namespace analysis
