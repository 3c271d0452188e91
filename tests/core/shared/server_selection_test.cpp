// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/shared/messages.h"
#include "core/shared/server_selection.h"
#include "tests/shortening/qstring_printer.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

// Checks the two-number guard that runs before a server is used: with count 0 the empty-list text
// wins over the missing selection, and otherwise an index outside 0 to count-1 is refused.
TEST(ServerSelection, RefusesEmptyListThenMissingSelection)
{
    EXPECT_EQ(serverSelectionRefusal(0, 0), msg::noServer.toString());
    // -1 stands for no selection here.
    EXPECT_EQ(serverSelectionRefusal(3, -1), msg::notSelected.toString());
    // With three servers the last valid index is 2, so 3 is refused and 2 gives no text.
    EXPECT_EQ(serverSelectionRefusal(3, 3), msg::notSelected.toString());
    EXPECT_EQ(serverSelectionRefusal(3, 2), std::nullopt);
}

} // namespace
