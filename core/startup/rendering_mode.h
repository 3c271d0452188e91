// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <string_view>

namespace startup {

// The emulation and document-mode values for the embedded browser engine of a given version.
struct RenderingMode
{
    int emulation = 0;
    int documentMode = 0;
    friend bool operator==(const RenderingMode&, const RenderingMode&) = default;
};

// Major version = the part of the version text before its first ".", trimmed, read as a decimal
// integer; a text that is not a number, or one without any ".", counts as 7.
int browserMajorVersion(std::string_view versionText);

// 0..8 -> 8000/80000, 9 -> 9000/90000, 10 -> 10000/100000, anything else -> 11000/110000.
RenderingMode renderingModeFor(std::string_view versionText);

// The start-up step: works out the values for the installed engine. The embedded engine of this
// program (Qt WebEngine) has no emulation or document-mode setting, so there is nothing to write
// and the values are only returned.
RenderingMode setBrowserRenderingMode();

} // namespace startup
