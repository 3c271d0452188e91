// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The QR code of a short URL apart from its window: the modules libqrencode makes, the picture
// drawn from them and the file name a save proposes.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace qr {

// Light modules around the code on every side, as readers expect.
inline constexpr int kQuietZone = 4;
// Pixels per module of the copied and the saved picture.
inline constexpr int kPictureModulePixels = 10;
// The most bytes a code holds in 8-bit mode at error correction M (version 40). libqrencode
// would take the time and memory of a much larger text before it says no.
inline constexpr qsizetype kMaxQrBytes = 2331;

inline constexpr QStringView kTooLong = u"QRコードを作成できません.";
inline constexpr QStringView kPngFilter = u"PNGファイル(*.png)";

// The modules of one code, row by row, without the quiet zone.
struct QrMatrix
{
    int size = 0; // modules per side
    std::vector<bool> dark;

    bool isDark(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
    // Modules per side with the quiet zone.
    int sideWithQuietZone() const { return size + 2 * kQuietZone; }
};

// The code of the bytes: error correction M, 8-bit mode, the smallest version that holds them.
// nullopt when no version does (or the text is empty); a text above kMaxQrBytes never reaches
// the encoder.
std::optional<QrMatrix> encodeQr(const QByteArray& bytes);

// Black modules on white, each modulePixels square, the quiet zone included; one bit per pixel.
QImage qrImage(const QrMatrix& matrix, int modulePixels);

// What the save dialog proposes: the short string and ".png"; "qrcode.png" when there is none.
QString qrFileName(const QString& shortUrl);

} // namespace qr
