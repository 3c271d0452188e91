// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The category list "data/category.lst": one name per line, CP932, CR LF, in the order of cboCate.

#include "core/files/file_result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace files {

inline constexpr char16_t kCategoryListPath[] = u"data/category.lst";
inline constexpr char16_t kUnselectedCategory[] = u"未選択";
inline constexpr char16_t kCategoryInputCaption[] = u"カテゴリ名";
inline constexpr char16_t kCategoryDeleteRefused[] = u"削除できないカテゴリです.";
inline constexpr char16_t kCategoryInputPrompt[] = u"追加するカテゴリ名を入力してください.";
// The add button's answer is already an entry.
QString categoryInUse(const QString& name);

struct CategoryLoad
{
    QStringList names; // the entries for cboCate; select the first when not empty
    // Per name, the bytes of its line when the line is damaged (not CP932, a zero byte), else
    // empty: a save writes them back unchanged, so one damaged line never blocks a change.
    QList<QByteArray> stored;
    LoadReport report; // unreadable lines; a failed seeding write is reported here too
};

// The names of the file's lines, one per non-empty line; damaged lines go to report and, when
// stored is given, keep their bytes there (CategoryLoad::stored).
QStringList parseCategories(
    const std::vector<std::string>& lines, LoadReport* report, QList<QByteArray>* stored = nullptr);

// The start-up rule: a missing file gives the designed single entry "未選択" and creates no file;
// an existing file's lines become the entries (empty lines are skipped); when that leaves none,
// "未選択" is added and the file saved.
CategoryLoad loadCategoriesAtStart(const QString& workDir);

// Writes the whole list, or nothing (the result then says why). The category buttons save the
// changed list first and change cboCate only when the save succeeded, so nothing is lost. stored
// holds the kept bytes of damaged lines per name (CategoryLoad::stored), or nothing.
SaveResult saveCategories(
    const QString& workDir, const QStringList& names, const QList<QByteArray>& stored = {});

// The add button's rule: the input box answer is added when it is not empty (it is not trimmed).
bool acceptsNewCategory(const QString& answer);
// A second entry of the same name could not be told apart in the list: the add button refuses
// an answer that is an entry already (compared exactly, as typed).
bool isCategoryEntry(const QStringList& names, const QString& answer);

// The delete button's rule: "未選択" is protected while it is the only entry of that name, so a
// duplicate of it can still go. False also for an index outside the list.
bool canDeleteCategory(const QStringList& names, int index);

} // namespace files
