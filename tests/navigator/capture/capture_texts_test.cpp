// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The message of a capture whose link fails the service's link test, as the user must see it.

#include "navigator/capture/link_rules.h"
#include "tests/support/text_table.h"

namespace {

const TextRow kRows[] = {
    { "linkError", QString::fromUtf16(capture::kLinkError), u"URL取得エラー" },
};

INSTANTIATE_TEST_SUITE_P(Capture, UserText, testing::ValuesIn(kRows), userTextName);

} // namespace
