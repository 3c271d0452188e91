// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/qr/qr_code.h"

#include "server/rules/short_url.h"

#include <qrencode.h>

#include <memory>

namespace qr {

namespace {

// Encodes bytes as a QR code with libqrencode and draws it in black and white. encodeQr() copies
// the symbol into a QrMatrix, and QrCodeFree releases the library's own copy on every way out.
// qrImage() then scales the matrix and leaves the quiet zone around it.
struct QrCodeFree
{
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

std::optional<QrMatrix> encodeQr(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxQrBytes)
        return std::nullopt;
    // Version 0 lets the library pick the smallest symbol that holds the data.
    const std::unique_ptr<QRcode, QrCodeFree> code(QRcode_encodeData(static_cast<int>(bytes.size()),
        reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M));
    if (!code)
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    const auto modules = static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
    matrix.dark.resize(modules);
    // The lowest bit of each byte is the module's colour; the others say what the module is for.
    for (std::size_t i = 0; i < modules; ++i)
        matrix.dark[i] = (code->data[i] & 1) != 0;
    return matrix;
}

QImage qrImage(const QrMatrix& matrix, int modulePixels)
{
    const int side = matrix.sideWithQuietZone() * modulePixels;
    QImage image(side, side, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // A new QImage has undefined pixels. Filling with index 0, white, lets the loops set dark
    // modules only and skip the margin.
    image.fill(0);
    for (int y = 0; y < side; ++y) {
        // With 3 pixels per module, y from 3 to 5 gives 1 - kQuietZone; negative rows belong to
        // the upper margin.
        const int row = y / modulePixels - kQuietZone;
        if (row < 0 || row >= matrix.size)
            continue;
        for (int x = 0; x < side; ++x) {
            const int column = x / modulePixels - kQuietZone;
            if (column >= 0 && column < matrix.size && matrix.isDark(column, row))
                image.setPixel(x, y, 1);
        }
    }
    return image;
}

QString qrFileName(const QString& shortUrl)
{
    const QString name = short_url::fileShortString(shortUrl);
    return (name.isEmpty() ? QStringLiteral("qrcode") : name) + QStringLiteral(".png");
}

} // namespace qr
