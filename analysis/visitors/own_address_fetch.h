// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "analysis/visitors/rules/own_addresses.h"

#include <QDate>
#include <QString>

class ScriptClient;

namespace analysis {

// Asks the logged-in scripts of scriptUrl for the address they see the program at, keeps it as
// the user's own on that server today, and gives every own address kept for the server. Scripts
// without the request, or a store that cannot be written, leave what is kept as it was.
visitors::OwnAddresses learnOwnAddress(ScriptClient& client, const QString& scriptUrl, const QDate& today,
    const visitors::OwnAddressStore& store = visitors::OwnAddressStore());

} // namespace analysis
