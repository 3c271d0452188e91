// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The category list reader on any bytes: every good non-empty line becomes a category, in order,
// with its own text; a damaged line is reported, never dropped silently; and the list saved again
// reads back the same, damaged lines with their own bytes.

#include "core/files/category_list.h"
#include "core/files/local_file.h"
#include "platform/codepage.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = fuzz::Input(data, size).rest();
    const std::vector<std::string> lines = files::detail::splitLines(bytes);
    files::LoadReport report;
    QList<QByteArray> stored;
    const QStringList names = files::parseCategories(lines, &report, &stored);

    qsizetype next = 0;
    int damaged = 0;
    for (const std::string& line : lines) {
        files::LoadReport one;
        if (!files::detail::checkLine(line, 1, &one))
            ++damaged;
        if (line.empty())
            continue;
        fuzz::check(next < names.size());
        if (one.ok())
            fuzz::check(names.at(next) == codepage::fromCp932Strict(line));
        ++next;
    }
    fuzz::check(next == names.size());
    fuzz::check(report.problems.size() == damaged);

    static QTemporaryDir work;
    if (names.isEmpty() || !files::saveCategories(work.path(), names, stored).ok())
        return 0; // nothing to save, or a name that cannot be stored, which the save refuses
    QFile saved(work.filePath(QString::fromUtf16(files::kCategoryListPath)));
    fuzz::check(saved.open(QIODevice::ReadOnly));
    const QByteArray again = saved.readAll();
    files::LoadReport ignored;
    QList<QByteArray> storedAgain;
    fuzz::check(files::parseCategories(files::detail::splitLines(again.toStdString()), &ignored, &storedAgain)
        == names);
    fuzz::check(storedAgain == stored);
    return 0;
}
