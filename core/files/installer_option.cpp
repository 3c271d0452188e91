// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/files/installer_option.h"

#include "core/files/local_file.h"
#include "platform/text/text_helpers.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <utility>

namespace files {

namespace {

// INI names compare without case, as the system's profile functions do.
bool sameName(std::string_view a, std::string_view b)
{
    // The sizes are passed along because a string_view need not end in a zero byte.
    return QByteArray(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QByteArray(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive)
        == 0;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string> sectionOf(std::string_view line)
{
    const std::string trimmed = text::PlainTrim(line);
    // The size test comes first because front() and back() must not be called on an empty string.
    // "[]" passes and yields an empty name, which still counts as a section line.
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return std::nullopt;
    return text::PlainTrim(std::string_view(trimmed).substr(1, trimmed.size() - 2));
}

// The key of a "key=value" line with its value, or nullopt.
std::optional<std::pair<std::string, std::string>> entryOf(std::string_view line)
{
    // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return std::pair { text::PlainTrim(line.substr(0, equals)), text::PlainTrim(line.substr(equals + 1)) };
}

constexpr std::string_view section = "ENV";
constexpr std::string_view key = "AUTOINST";

} // namespace

bool autoInstallIn(const std::vector<std::string>& lines)
{
    bool inSection = false;
    for (const std::string& line : lines) {
        if (const auto name = sectionOf(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        const auto entry = entryOf(line);
        if (!inSection || !entry || !sameName(entry->first, key))
            continue;
        // The first match decides, even if later lines repeat the key: "2" gives true, while "0",
        // "yes" and an empty value give false.
        bool number = false;
        const int value = QByteArray::fromStdString(entry->second).toInt(&number);
        return number && value != 0;
    }
    return false;
}

bool readAutoInstall(const QString& workDir)
{
    // A read error leaves the lines empty, so an unreadable file gives false just like a missing
    // one.
    return autoInstallIn(detail::readLines(detail::pathIn(workDir, kConfigIniPath)).lines);
}

std::vector<std::string> withAutoInstall(const std::vector<std::string>& original, bool ticked)
{
    const std::string setting = std::string(key) + "=" + (ticked ? "1" : "0");

    std::vector<std::string> lines;
    bool inSection = false;
    bool sectionSeen = false;
    bool written = false;
    for (const std::string& line : original) {
        if (const auto name = sectionOf(line)) {
            // ENV ends here without the key, so the setting must go in before this header; after
            // it, it would belong to the next section. When ticked, "[ENV]", "A=1", "[X]" becomes
            // "[ENV]", "A=1", "AUTOINST=1", "[X]".
            if (inSection && !written) {
                lines.push_back(setting);
                written = true;
            }
            inSection = sameName(*name, section);
            sectionSeen = sectionSeen || inSection;
            lines.push_back(line);
            continue;
        }
        const auto entry = entryOf(line);
        if (inSection && entry && sameName(entry->first, key)) {
            // The first match is replaced in place; further ones in ENV are dropped, so one
            // setting remains.
            if (!written)
                lines.push_back(setting);
            written = true;
            continue;
        }
        lines.push_back(line);
    }
    // Either there is no ENV section or the last section is ENV, since an earlier one would have
    // been completed at the next header. Appending at the end is therefore correct in both cases.
    if (!written) {
        if (!sectionSeen)
            lines.push_back("[" + std::string(section) + "]");
        lines.push_back(setting);
    }
    return lines;
}

SaveResult writeAutoInstall(const QString& workDir, bool ticked)
{
    const QString path = detail::pathIn(workDir, kConfigIniPath);
    const detail::Lines file = detail::readLines(path);
    if (!file.error.isEmpty()) {
        // Rewriting a file that could not be read would drop whatever else it holds.
        return SaveResult { QStringLiteral("「%1」: %2").arg(detail::shownPath(kConfigIniPath), file.error),
            {} };
    }
    return detail::writeOwnFile(
        workDir, kConfigIniPath, detail::joinLines(withAutoInstall(file.lines, ticked)));
}

} // namespace files
