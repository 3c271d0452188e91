// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The rows of the data list LvKanri as the data page and its tools see them: the columns
// (core/shared/kanri_columns.h), the rows as plain data in the list's model, and the current row.

#include "core/main_window/tabs/kanri_model.h"
#include "core/shared/kanri_columns.h"
#include "core/widgets/current_row.h"

namespace datalist {

// The first selected row in display order, or -1 when nothing is selected.
using widgets::currentRow;
using widgets::selectOnly;

} // namespace datalist
