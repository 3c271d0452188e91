// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/codepage.h"

#include <gtest/gtest.h>
#include <string>

using namespace codepage;

namespace {

// Checks the conversions between Unicode text and the Japanese encodings CP932 and EUC-JP. Tables
// of samples run through the encoders and decoders: text that survives both ways, forms that come
// back changed, characters that have no CP932 form, and damaged bytes. Encoders hand back the
// convertible bytes along with the characters they had to leave out; the lenient decoders put
// U+FFFD in place of damage, and the strict one returns no value. bytesOf() copies by size, so a
// zero byte would not cut the result short.
std::string bytesOf(const QByteArray& array)
{
    return std::string(array.constData(), static_cast<std::size_t>(array.size()));
}

} // namespace

struct RoundTrip
{
    // Also the test name suffix, so it must be unique and made of letters, digits and underscores.
    const char* name;
    const char* utf8;
    std::string cp932;
};

// Test names say enough; the default would print the struct's raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << c.name;
}

class Cp932RoundTripTest : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(Cp932RoundTripTest, ConvertsBothWays)
{
    const QString text = QString::fromUtf8(GetParam().utf8);
    const Cp932Result encoded = toCp932(text);
    EXPECT_TRUE(encoded.ok()) << encoded.unmappable.toStdString();
    EXPECT_EQ(encoded.bytes, GetParam().cp932);
    EXPECT_EQ(fromCp932(encoded.bytes), text);
    // An empty optional is unequal to the text, so this also proves that strict decoding
    // succeeded.
    EXPECT_EQ(fromCp932Strict(encoded.bytes), text);
    EXPECT_EQ(cp932ToUtf8(encoded.bytes), GetParam().utf8);
}

// The last character of the japanese row ends in 0x5C, the byte of a backslash; it must be read as
// a trail byte.
INSTANTIATE_TEST_SUITE_P(Characters, Cp932RoundTripTest,
    testing::Values(RoundTrip { "empty", "", "" }, RoundTrip { "ascii_and_backslash", "a\\b~c", "a\\b~c" },
        RoundTrip { "japanese", "日本語の表", "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\x5C" },
        RoundTrip { "half_width_katakana", "ｱｲｳﾞ", "\xB1\xB2\xB3\xDE" },
        RoundTrip { "nec_circled_digit", "①⑳", "\x87\x40\x87\x53" },
        RoundTrip { "nec_and_ibm_extensions", "ⅰ髙∑", "\xFA\x40\xFB\xFC\x87\x94" },
        RoundTrip { "fullwidth_tilde_is_the_wave_dash", "～", "\x81\x60" },
        RoundTrip { "fullwidth_yen_and_space", "￥　", "\x81\x8F\x81\x40" },
        RoundTrip { "line_ends", "a\r\nb", "a\r\nb" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, CompatibilityFormsTakeTheirFullWidthCharacter)
{
    // The same character in another Unicode form: written as the CP932 character, read back in
    // the form CP932 gives it.
    struct Case
    {
        const char* utf8;
        std::string cp932;
        // Differs from utf8: the wave dash goes out as 81 60 and comes back as the fullwidth
        // tilde.
        const char* readBack;
    };
    for (const Case& c :
        { Case { "〜", "\x81\x60", "～" }, Case { "−", "\x81\x7C", "－" }, Case { "¢", "\x81\x91", "￠" } }) {
        const Cp932Result encoded = toCp932(QString::fromUtf8(c.utf8));
        EXPECT_TRUE(encoded.ok()) << c.utf8;
        EXPECT_EQ(encoded.bytes, c.cp932);
        EXPECT_EQ(fromCp932(encoded.bytes), QString::fromUtf8(c.readBack));
    }
}

TEST(Cp932, ReportsCharactersWithoutACp932Form)
{
    struct Case
    {
        const char* name;
        const char* utf8;
        std::string convertible;
        // Listed once each in order of first appearance: "€x😀€y😀" leaves the bytes "xy" and
        // reports "€😀".
        const char* unmappable;
    };
    for (const Case& c : {
             Case { "emoji", "a😀b", "ab", "😀" },
             Case { "outside_jis", "𠮷野家", "\x96\xEC\x89\xC6", "𠮷" },
             Case { "each_once_in_order", "€x😀€y😀", "xy", "€😀" },
             Case { "hangul", "한", "", "한" },
             // These two would become "\" and "~": another character, so they are reported too.
             Case { "yen_sign", "¥100", "100", "¥" },
             Case { "overline", "a‾", "a", "‾" },
         }) {
        SCOPED_TRACE(c.name);
        const Cp932Result encoded = toCp932(QString::fromUtf8(c.utf8));
        EXPECT_FALSE(encoded.ok());
        EXPECT_EQ(encoded.unmappable, QString::fromUtf8(c.unmappable));
        EXPECT_EQ(encoded.bytes, c.convertible);

        QString fromUtf8;
        EXPECT_EQ(utf8ToCp932Lossless(c.utf8, &fromUtf8), c.convertible);
        EXPECT_EQ(fromUtf8, QString::fromUtf8(c.unmappable));
    }
}

TEST(Cp932, InvalidUtf8IsReportedNotDropped)
{
    QString unmappable;
    // The literal is split because \xFF followed by b would be read as one longer hex escape.
    EXPECT_EQ(utf8ToCp932Lossless("a\xFF"
                                  "b\xE3\x81",
                  &unmappable),
        "ab");
    // Two damaged places, the lone FF and the cut-off E3 81, but a single U+FFFD, as repeats are
    // listed once.
    EXPECT_EQ(unmappable, QString(QChar(0xFFFD)));
    EXPECT_EQ(utf8ToCp932Lossless("abc", nullptr), "abc");
}

TEST(Cp932, DamagedBytesDecodeWithReplacementCharacters)
{
    struct Case
    {
        const char* name;
        std::string cp932;
        QString lenient;
    };
    const QString bad(QChar(0xFFFD));
    // A bad lead byte costs one U+FFFD and the byte after it is decoded afresh: 85 40 gives U+FFFD
    // and @, 83 20 gives U+FFFD and a space.
    for (const Case& c : {
             Case { "lead_byte_at_end", "a\x83", "a" + bad },
             Case { "unassigned_pair", "\x85\x40z", bad + "@z" },
             Case { "lead_without_trail", "\x83\x20x", bad + " x" },
             Case { "valid_around_damage", "\x93\xFA\xFF\x96\x7B",
                 QString::fromUtf8("日") + bad + QString::fromUtf8("本") },
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromCp932(c.cp932), c.lenient);
        EXPECT_EQ(cp932ToUtf8(c.cp932), bytesOf(c.lenient.toUtf8()));
        EXPECT_FALSE(fromCp932Strict(c.cp932).has_value());
    }
}

TEST(EucJp, DecodesPagesWithWindowsExtensions)
{
    EXPECT_EQ(fromEucJp("<b>\xC6\xFC\xCB\xDC</b>"), QString::fromUtf8("<b>日本</b>"));
    // 8E announces one half-width katakana, so four bytes give two characters.
    EXPECT_EQ(fromEucJp("\x8E\xB1\x8E\xDE"), QString::fromUtf8("ｱﾞ"));
    EXPECT_EQ(fromEucJp("\xAD\xA1"), QString::fromUtf8("①"));
    EXPECT_EQ(fromEucJp("a\xC6"), "a" + QString(QChar(0xFFFD)));
}
