// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/kanri_row.h"

#include "datalist/rules/stored_text.h"
#include "platform/text/text_helpers.h"

namespace datalist {

namespace {

// Memo and category are stored HTML-escaped by the scripts and shown as text.
bool isEscaped(int column)
{
    return column == kMemoColumn || column == kCategoryColumn;
}

QString textOf(int column, const std::string& bytes)
{
    const QString decoded = QString::fromStdString(bytes);
    return isEscaped(column) ? shownText(decoded) : decoded;
}

std::string bytesOf(int column, const QString& text)
{
    return (isEscaped(column) ? storedText(text) : text).toStdString();
}

// Sets a column from bytes, keeping the bytes when the text does not give them back (a field that
// is no UTF-8, a memo stored unescaped by an older program).
void setColumn(KanriRow& row, int column, std::string bytes)
{
    const QString text = textOf(column, bytes);
    if (bytesOf(column, text) != bytes)
        row.stored.push_back({ column, std::move(bytes) });
    row.texts[static_cast<std::size_t>(column)] = text;
}

// An unedited field's bytes as they came; an edited one as the scripts store it.
std::string fieldBytes(const KanriRow& row, int column)
{
    const auto index = static_cast<std::size_t>(column);
    const std::string* stored = row.storedBytes(column);
    if (stored && textOf(column, *stored) == row.texts[index])
        return *stored;
    return bytesOf(column, row.texts[index]);
}

std::string singleLine(std::string value)
{
    for (char& c : value)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return value;
}

} // namespace

std::optional<KanriRow> buildRow(std::string_view line, const QString& scriptUrl)
{
    if (text::PlainTrim(line).empty())
        return std::nullopt;
    KanriRow row;
    const std::string shortString = text::PlainTrim(text::TabField(line, 2));
    row.texts[kShortUrlColumn] = scriptUrl + QString::fromStdString(shortString);
    setColumn(row, kTargetUrlColumn, text::PlainTrim(text::TabField(line, 1)));
    setColumn(row, kCategoryColumn, text::TabField(line, 6));
    setColumn(row, kMemoColumn, text::TabField(line, 3));
    setColumn(row, kTimestampColumn, text::PlainTrim(text::TabField(line, 4)));
    return row;
}

std::string buildLine(const KanriRow& row, const QString& scriptUrl)
{
    std::string shortString = row.texts[kShortUrlColumn].toStdString();
    const std::string base = scriptUrl.toStdString();
    if (!base.empty())
        shortString = text::ReplaceAll(shortString, base, "");
    const std::string fields[] = {
        fieldBytes(row, kTargetUrlColumn),
        shortString,
        fieldBytes(row, kMemoColumn),
        text::PlainTrim(fieldBytes(row, kTimestampColumn)),
        text::PlainTrim(row.texts[kAccessCountColumn].toStdString()),
        fieldBytes(row, kCategoryColumn),
    };
    std::string line;
    for (const std::string& field : fields) {
        if (&field != &fields[0])
            line += '\t';
        line += singleLine(field);
    }
    return line;
}

} // namespace datalist
