// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/files/category_list.h"

#include "core/files/local_file.h"
#include "platform/codepage.h"

namespace files {

// Turns the lines of the category file into names for the list and back into bytes for a save.
// Loading reads the file, decodes it through the parser and falls back to the single entry "未選択"
// when there is nothing to show. The names and the kept bytes of damaged lines travel as two lists
// matched by index, which a caller hands back together when saving. The remaining functions are
// rules on a list of names and touch no file.
QStringList parseCategories(
    const std::vector<std::string>& lines, LoadReport* report, QList<QByteArray>* stored)
{
    QStringList names;
    int lineNo = 0;
    for (const std::string& line : lines) {
        // Counted before empty lines are skipped, so a reported number is the line's place in the
        // file.
        ++lineNo;
        const bool good = detail::checkLine(line, lineNo, report);
        // The add button never makes an empty category; an empty line is not one.
        if (line.empty())
            continue;
        names.append(codepage::fromCp932(line));
        // One element per name, empty for a good line, keeps both lists in step.
        if (stored)
            stored->append(good ? QByteArray() : QByteArray::fromStdString(line));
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
    result.names = parseCategories(file.lines, &result.report, &result.stored);
    // Reached only for a file that was read and holds no non-empty line; a damaged line still
    // gives a name and so prevents the seeding.
    if (result.names.isEmpty()) {
        result.names = { unselected };
        const SaveResult seeded = saveCategories(workDir, result.names);
        if (!seeded.ok())
            result.report.problems.append(seeded.error);
    }
    return result;
}

SaveResult saveCategories(const QString& workDir, const QStringList& names, const QList<QByteArray>& stored)
{
    SaveResult result;
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        // A shorter list, or none, means the remaining names are encoded afresh.
        const QByteArray kept = i < stored.size() ? stored.at(i) : QByteArray();
        // The bytes are reused only while they still decode to this name, so an index that has
        // shifted cannot write another entry's line.
        if (!kept.isEmpty() && codepage::fromCp932(kept.toStdString()) == name) {
            lines.push_back(kept.toStdString());
            continue;
        }
        detail::appendMissing(result.unwritable, detail::unstorableCharacters(name));
        lines.push_back(codepage::toCp932(name).bytes);
    }
    // Checked after the loop, so the message covers the characters of all names and the file is
    // not touched.
    if (!result.unwritable.isEmpty()) {
        result.error = unwritableMessage(QStringLiteral("カテゴリ名"), result.unwritable);
        return result;
    }
    return detail::writeOwnFile(workDir, kCategoryListPath, detail::joinLines(lines));
}

bool acceptsNewCategory(const QString& answer)
{
    return !answer.isEmpty();
}

bool isCategoryEntry(const QStringList& names, const QString& answer)
{
    return names.contains(answer, Qt::CaseSensitive);
}

QString categoryInUse(const QString& name)
{
    return QStringLiteral("カテゴリ[%1]は既にあります.").arg(name);
}

bool canDeleteCategory(const QStringList& names, int index)
{
    if (index < 0 || index >= names.size())
        return false;
    const QString unselected = QString::fromUtf16(kUnselectedCategory);
    // With "未選択", "A" index 0 is refused and 1 allowed; with "未選択" twice the count is 2 and either
    // can go.
    return names.at(index) != unselected || names.count(unselected) > 1;
}

} // namespace files
