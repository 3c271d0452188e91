// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The words of the visitors window for visits without a named site, as the user must see them.

#include "analysis/visitors/rules/visit_log.h"
#include "tests/support/text_table.h"

namespace {

const TextRow kRows[] = {
    { "direct", visitors::kDirect.toString(), u"(直接)" },
    { "noSite", visitors::kNoSite.toString(), u"(不明)" },
};

INSTANTIATE_TEST_SUITE_P(Visitors, UserText, testing::ValuesIn(kRows), userTextName);

} // namespace
