// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/prompts.h"

namespace prompts {

Prompts::~Prompts() = default;

} // namespace prompts
