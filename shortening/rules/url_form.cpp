// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "shortening/rules/url_form.h"

#include <QUrl>

namespace shortening {

namespace {

bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    return true;
}

// ASCII passes through untouched, the per cent sign included, so a "%20" already in the URL is not
// encoded a second time.
QString percentEncodedNonAscii(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() <= 0x7F) {
            out += c;
            continue;
        }
        // A surrogate pair is one character of four UTF-8 bytes.
        const qsizetype length
            = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        // Both halves of a surrogate pair are converted together, since neither is a character
        // alone: U+1F600 becomes %F0%9F%98%80. The cast to unsigned char keeps bytes from 0x80 up
        // from turning negative where char is signed.
        for (const char byte : text.mid(i, length).toUtf8())
            out += QStringLiteral("%%1")
                       .arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0'))
                       .toUpper();
        // The loop's own step covers one unit; this adds the second one of a pair.
        i += length - 1;
    }
    return out;
}

} // namespace

QString browserFormUrl(const QString& url)
{
    if (isAscii(url))
        return url;
    // The host is what lies between "scheme://" (and a user part) and the first "/", "?" or "#",
    // without a port.
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    // Without a scheme no host can be told apart, so the whole text is percent-encoded.
    if (schemeEnd < 0)
        return percentEncodedNonAscii(url);
    const qsizetype authorityStart = schemeEnd + 3;
    qsizetype authorityEnd = url.size();
    for (const QChar end : { u'/', u'?', u'#' }) {
        const qsizetype at = url.indexOf(end, authorityStart);
        // Keeps the earliest of the three delimiters; with none of them the authority runs to the
        // end of the URL.
        if (at >= 0 && at < authorityEnd)
            authorityEnd = at;
    }
    const QString authority = url.mid(authorityStart, authorityEnd - authorityStart);
    const qsizetype userEnd = authority.lastIndexOf(u'@');
    // Without a user part lastIndexOf gives -1, which makes the host start at 0.
    const qsizetype hostStart = userEnd + 1;
    qsizetype hostEnd = authority.lastIndexOf(u':');
    // A colon before the host belongs to the user part: in "user:pw@host" it is at 4 while the
    // host starts at 8. No colon at all gives -1 and ends here too.
    if (hostEnd < hostStart)
        hostEnd = authority.size();
    const QString host = authority.mid(hostStart, hostEnd - hostStart);
    QString asciiHost = host;
    if (!isAscii(host)) {
        const QByteArray ace = QUrl::toAce(host);
        if (!ace.isEmpty())
            asciiHost = QString::fromLatin1(ace);
    }
    // The host is joined outside the encoding calls, so that one without an ASCII form is not
    // percent-encoded.
    return percentEncodedNonAscii(url.left(authorityStart) + authority.left(hostStart)) + asciiHost
        + percentEncodedNonAscii(authority.mid(hostEnd) + url.mid(authorityEnd));
}

} // namespace shortening
