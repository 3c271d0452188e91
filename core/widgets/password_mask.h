// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

class QLineEdit;

namespace widgets {

// A password box shows a "*" per character, whatever the platform style's own mark ("●").
void maskWithStars(QLineEdit& box);

} // namespace widgets
