// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/ie_version.h"

#include <QSettings>

#include <algorithm>

namespace text {

std::string GetIEVersion()
{
#ifdef Q_OS_WIN
    QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Internet Explorer"),
        QSettings::NativeFormat);
    const std::string svcVersion = key.value(QStringLiteral("svcVersion")).toString().toStdString();
    // Plain trim: only bytes above 32 count as content.
    if (std::any_of(
            svcVersion.begin(), svcVersion.end(), [](char c) { return static_cast<unsigned char>(c) > 32; }))
        return svcVersion;
    return key.value(QStringLiteral("Version")).toString().toStdString();
#else
    return {};
#endif
}

} // namespace text
