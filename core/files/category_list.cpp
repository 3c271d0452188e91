// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/files/category_list.h"

#include "core/files/local_file.h"
#include "platform/codepage.h"

namespace files {

QStringList parseCategories(const std::vector<std::string>& lines, LoadReport* report)
{
    QStringList names;
    int lineNo = 0;
    for (const std::string& line : lines) {
        ++lineNo;
        detail::checkLine(line, lineNo, report);
        // The add button never makes an empty category; an empty line is not one.
        if (!line.empty())
            names.append(codepage::fromCp932(line));
    }
    return names;
}

CategoryLoad loadCategoriesAtStart(const QString& workDir)
{
    CategoryLoad result;
    result.report.file = detail::shownPath(kCategoryListPath);
    const QString unselected = QString::fromUtf16(kUnselectedCategory);
    const detail::Lines file = detail::readLines(detail::pathIn(workDir, kCategoryListPath));
    if (!file.exists) {
        result.names = { unselected };
        return result;
    }
    if (!file.error.isEmpty()) {
        // Never seed over a file that could not be read: its categories would be lost.
        result.report.problems.append(file.error);
        result.names = { unselected };
        return result;
    }
    result.names = parseCategories(file.lines, &result.report);
    if (result.names.isEmpty()) {
        result.names = { unselected };
        const SaveResult seeded = saveCategories(workDir, result.names);
        if (!seeded.ok())
            result.report.problems.append(seeded.error);
    }
    return result;
}

SaveResult saveCategories(const QString& workDir, const QStringList& names)
{
    SaveResult result;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        detail::appendMissing(result.unwritable, detail::unstorableCharacters(name));
        lines.push_back(codepage::toCp932(name).bytes);
    }
    if (!result.unwritable.isEmpty()) {
        result.error = unwritableMessage(QStringLiteral("カテゴリ名"), result.unwritable);
        return result;
    }
    return detail::writeWhole(detail::pathIn(workDir, kCategoryListPath), detail::joinLines(lines));
}

bool acceptsNewCategory(const QString& answer)
{
    return !answer.isEmpty();
}

bool canDeleteCategory(const QStringList& names, int index)
{
    if (index < 0 || index >= names.size())
        return false;
    const QString unselected = QString::fromUtf16(kUnselectedCategory);
    return names.at(index) != unselected || names.count(unselected) > 1;
}

} // namespace files
