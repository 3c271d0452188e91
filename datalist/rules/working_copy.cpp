// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/working_copy.h"

#include "datalist/rules/upload_rules.h"

#include <QCryptographicHash>

namespace datalist {

namespace {

QByteArray digestOf(const std::vector<std::string>& lines)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const std::string& line : lines) {
        hash.addData(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
        // A line never holds LF: the ends keep two lists of the same bytes apart.
        hash.addData(QByteArrayView("\n", 1));
    }
    return hash.result();
}

} // namespace

void WorkingCopy::downloaded(std::string origin, const std::vector<std::string>& rowLines)
{
    m_present = true;
    m_origin = std::move(origin);
    m_matched = digestOf(rowLines);
    m_deleted.clear();
}

void WorkingCopy::uploaded(const std::vector<std::string>& rowLines)
{
    m_matched = digestOf(rowLines);
    // Gone from the server now; a later entry of the same string is someone else's.
    m_deleted.clear();
}

void WorkingCopy::drop()
{
    *this = WorkingCopy();
}

void WorkingCopy::deleted(std::string shortString)
{
    if (m_present)
        m_deleted.insert(std::move(shortString));
}

bool WorkingCopy::unsaved(const std::vector<std::string>& rowLines) const
{
    return m_present && digestOf(rowLines) != m_matched;
}

std::vector<std::string> WorkingCopy::upload(
    const std::vector<std::string>& rowLines, std::string_view serverList) const
{
    ShortStrings inRows;
    inRows.reserve(rowLines.size());
    for (const std::string& line : rowLines)
        inRows.insert(lineShortString(line));
    std::vector<std::string> lines = rowLines;
    std::vector<std::string> kept = entriesToKeep(serverList, inRows, m_deleted);
    m_kept = static_cast<int>(kept.size());
    for (std::string& line : kept)
        lines.push_back(std::move(line));
    return lines;
}

} // namespace datalist
