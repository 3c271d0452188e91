// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/codepage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace codepage {

namespace {

// glibc's CP932 is Windows-31J: NEC and IBM extensions included, 0x5C is the backslash and
// 0x81 0x60 is U+FF5E as Windows has it.
constexpr const char* cp932Name = "CP932";
// EUC-JP pages written on Windows carry the same extensions (circled digits, Roman numerals).
constexpr const char* eucJpName = "EUC-JP-MS";

constexpr std::string_view replacementUtf8 = "\xEF\xBF\xBD";

class Converter final
{
public:
    Converter(const char* to, const char* from)
        : m_handle(iconv_open(to, from))
    {
        if (m_handle == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input. At a sequence that cannot be converted, onBad(rest, output) is
    // called with the unconverted rest, may append a stand-in to output and returns how many input
    // bytes to skip (at least 1).
    template<typename OnBad> std::string run(std::string_view input, OnBad onBad)
    {
        std::string output;
        char buffer[1024];
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (true) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const bool flushing = inLeft == 0;
            const std::size_t rc = flushing ? iconv(m_handle, nullptr, nullptr, &out, &outLeft)
                                            : iconv(m_handle, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            if (rc != static_cast<std::size_t>(-1)) {
                if (flushing)
                    return output;
                continue;
            }
            if (errno == E2BIG)
                continue;
            if (errno != EILSEQ && errno != EINVAL)
                throw std::runtime_error("iconv failed");
            // EILSEQ: an invalid or unmappable sequence; EINVAL: the input ends inside a sequence.
            const std::size_t skip
                = std::min(inLeft, std::max<std::size_t>(1, onBad(std::string_view(in, inLeft), output)));
            in += skip;
            inLeft -= skip;
            iconv(m_handle, nullptr, nullptr, nullptr, nullptr);
        }
    }

private:
    iconv_t m_handle;
};

// Length of the UTF-8 sequence starting at rest's first byte, 1 for a byte that starts none.
std::size_t utf8SequenceLength(std::string_view rest)
{
    const auto lead = static_cast<unsigned char>(rest.front());
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length > rest.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

std::string decodeLenient(const char* from, std::string_view bytes)
{
    Converter converter("UTF-8", from);
    return converter.run(bytes, [](std::string_view, std::string& output) {
        output.append(replacementUtf8);
        return std::size_t { 1 };
    });
}

} // namespace

std::string utf8ToCp932Lossless(std::string_view utf8, QString* unmappable)
{
    // glibc writes U+00A5 YEN SIGN as 0x5C and U+203E OVERLINE as 0x7E, which read back as "\" and
    // "~": another character, and a path separator at that. They count as unmappable. The other
    // one-way mappings (U+301C to the wave dash 0x81 0x60, U+2212 to 0x81 0x7C, ...) keep the
    // character and only pick its full-width form, as Windows does.
    static constexpr std::string_view refused[] = { "\xC2\xA5", "\xE2\x80\xBE" };

    QString missing;
    auto report = [&](std::string_view sequence) {
        const QString character = QString::fromUtf8(sequence.data(), static_cast<qsizetype>(sequence.size()));
        if (!missing.contains(character))
            missing += character;
    };
    Converter converter(cp932Name, "UTF-8");
    auto onBad = [&](std::string_view rest, std::string&) {
        const std::size_t length = utf8SequenceLength(rest);
        report(rest.substr(0, length));
        return length;
    };

    std::string bytes;
    std::string_view rest = utf8;
    while (!rest.empty()) {
        std::size_t cut = rest.size();
        std::size_t cutLength = 0;
        for (std::string_view sequence : refused) {
            const std::size_t hit = rest.find(sequence);
            if (hit < cut) {
                cut = hit;
                cutLength = sequence.size();
            }
        }
        bytes += converter.run(rest.substr(0, cut), onBad);
        if (cutLength > 0)
            report(rest.substr(cut, cutLength));
        rest.remove_prefix(cut + cutLength);
    }
    if (unmappable)
        *unmappable = missing;
    return bytes;
}

Cp932Result toCp932(const QString& text)
{
    Cp932Result result;
    const QByteArray utf8 = text.toUtf8();
    result.bytes = utf8ToCp932Lossless(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), &result.unmappable);
    return result;
}

std::string cp932ToUtf8(std::string_view bytes)
{
    return decodeLenient(cp932Name, bytes);
}

QString fromCp932(std::string_view bytes)
{
    return QString::fromStdString(cp932ToUtf8(bytes));
}

std::optional<QString> fromCp932Strict(std::string_view bytes)
{
    bool valid = true;
    Converter converter("UTF-8", cp932Name);
    const std::string utf8 = converter.run(bytes, [&](std::string_view rest, std::string&) {
        valid = false;
        return rest.size();
    });
    if (!valid)
        return std::nullopt;
    return QString::fromStdString(utf8);
}

QString fromEucJp(std::string_view bytes)
{
    return QString::fromStdString(decodeLenient(eucJpName, bytes));
}

} // namespace codepage
