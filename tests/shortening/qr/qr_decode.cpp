// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/shortening/qr/qr_decode.h"

#include <QProcess>

namespace qr_test {

// Hands the PNG to the external program zbarimg, with every reader but the one for QR codes
// switched off, and returns what it prints; each failure becomes a bracketed note, so a caller's
// comparison fails with the reason in view.
QString decodePng(const QString& path)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"),
        { QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
            QStringLiteral("-Sqrcode.enable"), path });
    if (!zbar.waitForFinished(30000))
        return QStringLiteral("(zbarimg did not run: %1)").arg(zbar.errorString());
    if (zbar.exitStatus() != QProcess::NormalExit || zbar.exitCode() != 0)
        return QStringLiteral("(zbarimg found no code: %1)")
            .arg(QString::fromUtf8(zbar.readAllStandardError()));
    QString text = QString::fromUtf8(zbar.readAllStandardOutput());
    // zbarimg closes its raw output with a line break that is not part of the code.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace qr_test
