// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "platform/ie_version.h"

#include "platform/text/text_helpers.h"

#include <QSettings>

namespace text {

// Prefers svcVersion and falls back to Version when nothing is left of it after PlainTrim; the
// value chosen is returned untrimmed.
std::string GetIEVersion()
{
#ifdef Q_OS_WIN
    QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Internet Explorer"),
        QSettings::NativeFormat);
    const std::string svcVersion = key.value(QStringLiteral("svcVersion")).toString().toStdString();
    // A missing value reads as an empty string and so takes the fallback too.
    if (!PlainTrim(svcVersion).empty())
        return svcVersion;
    return key.value(QStringLiteral("Version")).toString().toStdString();
#else
    return {};
#endif
}

} // namespace text
