// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/files/file_result.h"

namespace files {

namespace {

// A damaged binary file can give a problem per line; a message box shows the first few.
constexpr qsizetype shownProblems = 10;

} // namespace

QString LoadReport::message() const
{
    if (problems.isEmpty())
        return {};
    QString text = QStringLiteral("「%1」の一部を読み込めませんでした.").arg(file);
    for (qsizetype i = 0; i < problems.size() && i < shownProblems; ++i)
        text += QLatin1Char('\n') + problems.at(i);
    if (problems.size() > shownProblems)
        text += QStringLiteral("\nほか%1件.").arg(problems.size() - shownProblems);
    return text;
}

QString unwritableMessage(const QString& what, const QString& characters)
{
    QStringList named;
    const auto points = characters.toUcs4();
    for (char32_t point : points) {
        if (point < 0x20 || point == 0x7F)
            named.append(QStringLiteral("U+")
                + QStringLiteral("%1").arg(static_cast<uint>(point), 4, 16, QLatin1Char('0')).toUpper());
        else
            named.append(QString::fromUcs4(&point, 1));
    }
    return QStringLiteral("次の文字は%1に保存できません: %2").arg(what, named.join(QLatin1Char(' ')));
}

} // namespace files
