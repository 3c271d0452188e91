// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QString>

namespace qr_test {

// The text a well-kept reader (zbarimg) finds in the QR code of a PNG file; a note in brackets
// when it finds none.
QString decodePng(const QString& path);

} // namespace qr_test
