// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/files/server_list.h"

#include "core/files/local_file.h"
#include "core/files/server_privacy.h"
#include "core/files/server_transport.h"
#include "platform/codepage.h"
#include "platform/secret.h"
#include "platform/text/text_helpers.h"

#include <QFile>

#include <array>

namespace files {

namespace {

constexpr int fieldCount = 7;
constexpr char openMark = '\x02';
constexpr char closeMark = '\x03';

QString listName()
{
    return QStringLiteral("サーバーリスト");
}

std::array<const QString*, fieldCount> fieldsOf(const ServerEntry& entry)
{
    return { &entry.name, &entry.scriptUrl, &entry.authPassword, &entry.ftpHost, &entry.ftpUser,
        &entry.ftpPassword, &entry.ftpPath };
}

std::array<QString*, fieldCount> fieldsOf(ServerEntry& entry)
{
    return { &entry.name, &entry.scriptUrl, &entry.authPassword, &entry.ftpHost, &entry.ftpUser,
        &entry.ftpPassword, &entry.ftpPath };
}

bool isPasswordField(int index0)
{
    return index0 == 2 || index0 == 5;
}

// The reader deletes these marks from every value, so they cannot be stored.
QString markCharacters(const QString& text)
{
    QString found;
    for (QChar c : text) {
        if (c == QLatin1Char(openMark) || c == QLatin1Char(closeMark))
            found += c;
    }
    return found;
}

} // namespace

std::string quoteField(std::string_view cp932Value)
{
    std::string doubled = text::ReplaceAll(cp932Value, "\"", "\"\"");
    // The reader ends a quoted value at quote+comma; a mark byte between them keeps the value whole
    // and is deleted by the reader. A comma at the value's end would likewise join the closing quote.
    std::string quoted = "\"";
    for (std::size_t i = 0; i < doubled.size(); ++i) {
        quoted += doubled[i];
        if (doubled[i] == '"' && i + 1 < doubled.size() && doubled[i + 1] == ',')
            quoted += openMark;
    }
    if (!doubled.empty() && doubled.back() == ',')
        quoted += openMark;
    quoted += '"';
    return quoted;
}

QString unwritableCharacters(const ServerEntry& entry)
{
    QString missing;
    const auto fields = fieldsOf(entry);
    for (int i = 0; i < fieldCount; ++i) {
        // Passwords are sealed as UTF-8, so only their line breaks and marks matter.
        if (!isPasswordField(i))
            detail::appendMissing(missing, detail::unstorableCharacters(*fields[i]));
        detail::appendMissing(missing, markCharacters(*fields[i]));
    }
    return missing;
}

std::optional<std::string> serverLine(const ServerEntry& entry, bool protectPasswords, SaveResult* error)
{
    SaveResult local;
    SaveResult& result = error ? *error : local;
    const bool damaged
        = !entry.damagedLine.empty() && parseServerLine(entry.damagedLine, 0, nullptr) == entry;
    if (damaged && protectPasswords)
        return entry.damagedLine;
    if (!damaged) {
        result.unwritable = unwritableCharacters(entry);
        if (!result.unwritable.isEmpty()) {
            result.error = unwritableMessage(listName(), result.unwritable);
            return std::nullopt;
        }
    }
    const auto fields = fieldsOf(entry);
    const QString* const sealed[fieldCount] = { nullptr, nullptr, &entry.sealedAuthPassword, nullptr, nullptr,
        &entry.sealedFtpPassword, nullptr };
    std::string line;
    for (int i = 0; i < fieldCount; ++i) {
        std::string bytes;
        if (isPasswordField(i)) {
            if (protectPasswords && !fields[i]->isEmpty()) {
                const secret::ProtectResult protectedText = secret::protect(*fields[i]);
                if (!protectedText.ok()) {
                    result.error = protectedText.error;
                    return std::nullopt;
                }
                bytes = protectedText.text.toStdString(); // printable ASCII
            } else if (protectPasswords) {
                // Never sealed again with another key: the right key file brings it back.
                bytes = codepage::toCp932(*sealed[i]).bytes;
            }
        } else if (damaged) {
            // The exported copy of a damaged line keeps the bytes it could not read.
            bytes = text::CsvField(entry.damagedLine, i + 1);
        } else {
            bytes = codepage::toCp932(*fields[i]).bytes;
        }
        if (i > 0)
            line += ',';
        // The export is read by other programs: plain CSV there, without the mark bytes that only
        // this program's own reader knows.
        line += protectPasswords ? quoteField(bytes) : "\"" + text::ReplaceAll(bytes, "\"", "\"\"") + "\"";
    }
    return line;
}

ServerEntry parseServerLine(std::string_view line, int lineNo, LoadReport* report)
{
    LoadReport local;
    LoadReport& into = report ? *report : local;

    ServerEntry entry;
    if (!detail::checkLine(line, lineNo, &into))
        entry.damagedLine = std::string(line);
    const auto fields = fieldsOf(entry);
    for (int i = 0; i < fieldCount; ++i) {
        const QString value = codepage::fromCp932(text::CsvField(line, i + 1));
        if (!isPasswordField(i)) {
            *fields[i] = value;
            continue;
        }
        const secret::UnprotectResult opened = secret::unprotect(value);
        if (opened.status == secret::UnprotectResult::Status::Failed)
            (i == 2 ? entry.sealedAuthPassword : entry.sealedFtpPassword) = value;
        else
            *fields[i] = opened.text;
    }
    return entry;
}

void parseServerList(std::string_view bytes, ServerListLoad* into)
{
    into->entries.clear();
    into->unreadablePasswords.clear();
    int lineNo = 0;
    for (const std::string& line : detail::splitLines(bytes)) {
        ServerEntry entry = parseServerLine(line, ++lineNo, &into->report);
        if (!entry.sealedAuthPassword.isEmpty() || !entry.sealedFtpPassword.isEmpty())
            into->unreadablePasswords.append(entry.name);
        into->entries.push_back(std::move(entry));
    }
}

ServerListLoad loadServerList(const QString& workDir)
{
    ServerListLoad result;
    result.report.file = detail::shownPath(kServerListPath);
    const detail::Lines file = detail::readLines(detail::pathIn(workDir, kServerListPath));
    result.exists = file.exists;
    if (!file.error.isEmpty()) {
        result.report.problems.append(file.error);
        return result;
    }
    const std::string bytes = detail::joinLines(file.lines);
    parseServerList(bytes, &result);
    loadServerTransports(workDir, &result.entries);
    loadServerPrivacy(workDir, &result.entries);

    // A damaged list must not replace a good backup: the user can still restore from it.
    if (!file.lines.empty() && result.report.ok()) {
        const SaveResult backup = detail::writeOwnFile(workDir, kServerBackupPath, bytes);
        if (!backup.ok())
            result.report.problems.append(backup.error);
    }
    return result;
}

std::optional<std::string> serverListBytes(const std::vector<ServerEntry>& entries, SaveResult* error)
{
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (std::size_t row = 0; row < entries.size(); ++row) {
        SaveResult lineResult;
        std::optional<std::string> line = serverLine(entries[row], true, &lineResult);
        if (!line) {
            lineResult.error
                += QStringLiteral("\n(%1行目のサーバー「%2」)").arg(row + 1).arg(entries[row].name);
            if (error)
                *error = lineResult;
            return std::nullopt;
        }
        lines.push_back(std::move(*line));
    }
    return detail::joinLines(lines);
}

SaveResult saveServerList(const QString& workDir, const std::vector<ServerEntry>& entries)
{
    // Every line is built before anything is written, so a value that cannot be stored leaves
    // both files as they were.
    SaveResult result;
    const std::optional<std::string> bytes = serverListBytes(entries, &result);
    if (!bytes)
        return result;
    // The transports first: keyed by URL, they do no harm should the list itself fail.
    result = saveServerTransports(workDir, entries);
    if (result.ok())
        result = saveServerPrivacy(workDir, entries);
    if (!result.ok())
        return result;
    result = detail::writeOwnFile(workDir, kServerListPath, *bytes);
    if (result.ok() && !entries.empty())
        result = detail::writeOwnFile(workDir, kServerBackupPath, *bytes);
    return result;
}

bool restoreServerBackup(const QString& workDir, SaveResult* error)
{
    QFile backup(detail::pathIn(workDir, kServerBackupPath));
    if (!backup.exists())
        return false;
    SaveResult result;
    if (!backup.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("「%1」を開けません (%2).")
                           .arg(detail::shownPath(kServerBackupPath), backup.errorString());
    } else {
        const QByteArray bytes = backup.readAll();
        result = detail::writeOwnFile(workDir, kServerListPath,
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    if (error)
        *error = result;
    return result.ok();
}

int selectorPositionAfterRebuild(int previous, int count)
{
    if (count <= 0)
        return -1;
    if (previous > count - 1 || previous < 0)
        return 0;
    return previous;
}

} // namespace files
