// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The rules of the entry editor and of moving an entry. No widgets.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace datalist {

// A value for a single-line field of the data list: each tab, CR or LF (pasted text) becomes a
// blank, as the data list has no escape for them.
QString singleLineValue(const QString& text);

// True for a target the editor may write: an http or https address with a host. The text is the
// trimmed value of the box.
bool acceptableTarget(const QString& target);

// The access count the editor writes back: the trimmed text as a decimal integer, 0 when it is
// none.
QString editedCount(const QString& text);

// The editor's time stamp of a changed target: "yyyy/MM/dd hh:mm:ss", 24-hour clock.
QString editTimestamp(const QDateTime& now);

// The position of the category to select: the first whose trimmed text equals the trimmed
// category, else the first item; -1 for an empty list.
int categoryIndex(const QStringList& items, const QString& category);

// The editor's choice of categories for a row: the names, and after them the row's own category
// when none of them is it (trimmed, as categoryIndex compares), so that a row from another
// computer or a CSV batch keeps its category when only its memo is edited.
QStringList editorCategories(const QStringList& names, const QString& rowCategory);

enum class MoveDirection
{
    Up,
    Down
};

// Where the row at index ends up among count rows: up moves it one place towards the top and the
// top row to the bottom; down moves it one place towards the bottom, the bottom row stays.
int movedIndex(int index, int count, MoveDirection direction);

} // namespace datalist
