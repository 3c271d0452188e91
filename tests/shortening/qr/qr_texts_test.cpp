// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The texts of the QR code window, spelled out as the user must see them.

#include "shortening/qr/qr_code.h"
#include "tests/support/text_table.h"

namespace {

const TextRow kRows[] = {
    { "tooLong", qr::kTooLong.toString(), u"QRコードを作成できません." },
    { "pngFilter", qr::kPngFilter.toString(), u"PNGファイル(*.png)" },
};

INSTANTIATE_TEST_SUITE_P(QrCode, UserText, testing::ValuesIn(kRows), userTextName);

} // namespace
