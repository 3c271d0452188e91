// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The QR code of a short URL: what a reader decodes from the picture, its error correction and
// quiet zone, and the file name a save proposes.

#include "shortening/qr/qr_code.h"
#include "tests/shortening/qr/qr_decode.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace qr;

namespace {

std::string decoded(const QImage& picture)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("code.png"));
    if (!picture.save(path, "PNG"))
        return "(not saved)";
    return qr_test::decodePng(path).toStdString();
}

// The peak resident size of this process so far, in bytes.
long long peakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

} // namespace

TEST(QrCode, PictureDecodesBackToTheUrl)
{
    for (const char* url : { "http://127.0.0.1/s/abc123", "https://example.jp/s/0",
             "http://example.com/s/index.php?surl=k9x2mq7w",
             "http://www.example.com/some/very/long/folder/of/scripts/abcdefgh" }) {
        const std::optional<QrMatrix> matrix = encodeQr(QByteArray(url));
        ASSERT_TRUE(matrix) << url;
        for (const int pixels : { 2, kPictureModulePixels })
            EXPECT_EQ(decoded(qrImage(*matrix, pixels)), url) << url << " at " << pixels << " px";
    }
}

TEST(QrCode, UsesErrorCorrectionM)
{
    // Version 2 (25 modules) holds 26 bytes at M; L would take 32 in it, Q and H fewer than 26.
    EXPECT_EQ(encodeQr(QByteArray(26, 'a'))->size, 25);
    EXPECT_EQ(encodeQr(QByteArray(27, 'a'))->size, 29);
}

TEST(QrCode, PictureHasAQuietZoneOfFourModules)
{
    const QrMatrix matrix = *encodeQr("http://127.0.0.1/s/abc123");
    const QImage picture = qrImage(matrix, 3);
    ASSERT_EQ(picture.width(), (matrix.size + 8) * 3);
    ASSERT_EQ(picture.height(), picture.width());
    const int zone = kQuietZone * 3;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool inZone
                = x < zone || y < zone || x >= picture.width() - zone || y >= picture.height() - zone;
            if (inZone) {
                ASSERT_EQ(picture.pixelColor(x, y), Qt::white) << x << "," << y;
            }
        }
    }
    // The finder pattern's corner module is dark, just inside the zone.
    EXPECT_EQ(picture.pixelColor(zone, zone), Qt::black);
    EXPECT_EQ(picture.pixelColor(zone - 1, zone - 1), Qt::white);
}

TEST(QrCode, TextNoCodeHoldsGivesNothing)
{
    EXPECT_FALSE(encodeQr(QByteArray()));
    // Version 40 at M holds 2331 bytes.
    EXPECT_TRUE(encodeQr(QByteArray(2331, 'a')));
    EXPECT_FALSE(encodeQr(QByteArray(2332, 'a')));
}

TEST(QrCode, HugeTextIsRefusedWithoutTheEncodersMemory)
{
    // The encoder keeps several bytes per bit of its input: a text of 10 MB would raise the
    // peak by far more than the text itself, one of 100 MB would end the process.
    for (const qsizetype size : { qsizetype { 10'000'000 }, qsizetype { 100'000'000 } }) {
        const QByteArray text(size, 'a');
        const long long before = peakResidentBytes();
        EXPECT_FALSE(encodeQr(text)) << size;
        EXPECT_LT(peakResidentBytes() - before, size) << "the peak rose while refusing " << size;
    }
}

TEST(QrCode, FileNameIsTheShortString)
{
    const struct
    {
        const char* url;
        const char* name;
    } cases[] = {
        { "http://127.0.0.1/s/abc123", "abc123.png" },
        { "http://example.com/s/index.php?surl=k9x2", "k9x2.png" },
        { "http://example.com/s/index.php?surl=k9x2&x=1", "k9x2.png" },
        { "http://example.com/s/", "qrcode.png" },
        { "http://example.com/s/..\\x", "qrcode.png" },
        { "abc", "abc.png" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qrFileName(QString::fromLatin1(c.url)).toStdString(), c.name) << c.url;
}
