// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "datalist/link_rules/affiliate_networks.h"
#include "datalist/link_rules/page_patterns.h"

#include <QString>

namespace linkcheck {

enum class Verdict
{
    Good,
    Broken, // the target cannot be fetched: the mark "リンク切れ"
    Suspect, // fetched, but it looks like an ended programme or an error page: "要確認"
};

// What the check learnt of one target.
struct CheckedPage
{
    bool fetched = false; // a success status after the redirects
    long status = 0; // final status; 0 when nothing answered
    QString finalUrl;
    QString title;
};

struct Judgement
{
    Verdict verdict = Verdict::Good;
    // Why a suspect is one, for the tooltip; "" otherwise.
    QString reason;
};

Judgement judge(const QString& target, const CheckedPage& page, const std::vector<AffiliateNetwork>& networks,
    const std::vector<PagePattern>& patterns);

// The host of an address, lower case; "" when it has none.
QString hostOf(const QString& address);

// "良好", "リンク切れ", "要確認".
QString verdictText(Verdict verdict);

} // namespace linkcheck
