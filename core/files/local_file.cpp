// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/files/local_file.h"

#include "platform/codepage.h"
#include "platform/private_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace files::detail {

// Turns files into lines of raw bytes and back, and replaces files in one step. Reading goes from
// readLines through splitLines, and joinLines reverses it with uniform CR LF ends, so LF files
// change their line ends when rewritten. Writing ends in writeWhole, which reports failure through
// SaveResult::error instead of throwing. The text checks stand apart: callers run
// unstorableCharacters on values before a write and checkLine on bytes after a read.
std::vector<std::string> splitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.emplace_back(bytes.substr(start, i - start));
        // A CR LF pair is one line end: in "a\r\nb" the CR at 1 moves i to 2, so the next line
        // starts at 3.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Only leftover bytes make a last line: "a\r\n" gives one line, "a\r\n\r\n" gives "a" and an
    // empty one.
    if (start < bytes.size())
        lines.emplace_back(bytes.substr(start));
    return lines;
}

Lines readLines(const QString& path)
{
    Lines result;
    QFile file(path);
    // A missing file returns with exists false and no error, so callers can treat it as empty
    // rather than as a failure.
    result.exists = file.exists();
    if (!result.exists)
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("ファイルを開けません (%1).").arg(file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    // readAll does not signal failure in its return value, so the error state is asked for. Lines
    // stay empty then, and a partly read file is never taken for the whole.
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("ファイルを読めません (%1).").arg(file.errorString());
        return result;
    }
    result.lines = splitLines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return result;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

SaveResult writeWhole(const QString& path, std::string_view bytes, Access access)
{
    SaveResult result;
    const QString shown = QDir::toNativeSeparators(path);
    const QString folder = QFileInfo(path).absolutePath();
    const bool ownerOnly = access == Access::OwnerOnly;
    if (!(ownerOnly ? makePrivateFolder(folder) : QDir().mkpath(folder))) {
        result.error = QStringLiteral("フォルダーを作成できないため「%1」を保存できませんでした.").arg(shown);
        return result;
    }
    // QSaveFile collects the bytes in a temporary file and replaces the target only in commit(),
    // which therefore comes last in the chain below. The chain stops at its first failure.
    QSaveFile file(path);
    // The new content is closed to others before its first byte, whatever mode the old file had.
    if (!file.open(QIODevice::WriteOnly) || (ownerOnly && !file.setPermissions(kOwnerOnlyFile))
        || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !file.commit()) {
        result.error = QStringLiteral("「%1」を保存できませんでした (%2).").arg(shown, file.errorString());
        file.cancelWriting();
    }
    return result;
}

SaveResult writeOwnFile(const QString& workDir, const char16_t* relative, std::string_view bytes)
{
    return writeWhole(pathIn(workDir, relative), bytes, Access::OwnerOnly);
}

QString pathIn(const QString& workDir, const char16_t* relative)
{
    return QDir(workDir).filePath(QString::fromUtf16(relative));
}

QString shownPath(const char16_t* relative)
{
    return QDir::toNativeSeparators(QString::fromUtf16(relative));
}

void appendMissing(QString& into, const QString& characters)
{
    // Characters may be surrogate pairs: compare whole code points.
    const auto points = characters.toUcs4();
    for (char32_t point : points) {
        const QString character = QString::fromUcs4(&point, 1);
        // Also skips repeats within characters itself, so "\n\r\n" adds one LF and one CR.
        if (!into.contains(character))
            into += character;
    }
}

QString unstorableCharacters(const QString& text)
{
    QString missing = codepage::toCp932(text).unmappable;
    QString breaks;
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            breaks += c;
    }
    appendMissing(missing, breaks);
    return missing;
}

bool checkLine(std::string_view line, int lineNo, LoadReport* report)
{
    // Returning at the first fault means a line adds at most one problem. report is used unchecked
    // here, so it must not be null; parseServerLine passes a local one when its caller gave none.
    if (!codepage::fromCp932Strict(line)) {
        report->problems.append(
            QStringLiteral("%1行目: Shift-JISとして読めないバイトがあります.").arg(lineNo));
        return false;
    }
    if (line.find('\0') != std::string_view::npos) {
        report->problems.append(QStringLiteral("%1行目: バイナリデータが含まれています.").arg(lineNo));
        return false;
    }
    return true;
}

} // namespace files::detail
