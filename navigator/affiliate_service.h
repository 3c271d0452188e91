// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "core/settings/settings_store.h"

#include <QString>

#include <array>

namespace navigator {

// One affiliate service of the navigator. The index is its page in PageControl4, hidden pages
// included; every per-service dispatch uses it.
struct AffiliateService
{
    int index;
    const char* tabSheet; // objectName of the page in PageControl4
    const char16_t* caption;
    bool shown;
    const char16_t* idLabel;
    const char16_t* messagePrefix;

    // Settings section and the names of the ID and password boxes.
    const settings::ServiceKeys& keys() const { return settings::kServices[static_cast<std::size_t>(index)]; }
};

inline constexpr int kAffiliateServiceCount = settings::kServiceCount;
extern const std::array<AffiliateService, kAffiliateServiceCount> kAffiliateServices;

// "<prefix>：<ID label>を入力してください." and "<prefix>：ログインパスワードを入力してください.".
QString idMessage(const AffiliateService& service);
QString passwordMessage(const AffiliateService& service);
// "<prefix>：ログイン中…", shown while the service's login runs.
QString loggingInText(const AffiliateService& service);

} // namespace navigator
