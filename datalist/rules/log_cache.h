// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The access logs fetched from one server, kept in the user's cache folder so that the next
// count asks only for what was appended since. One file per short string in a folder of the
// server's own, readable by this user alone (logs hold visitors' addresses). All servers together
// keep at most a bound; the logs used longest ago go first.

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace datalist {

class LogCache final
{
public:
    // folder empty: the program's folder in the per-user cache location.
    explicit LogCache(const QString& scriptUrl, QString folder = {},
        std::int64_t maxBytes = std::int64_t { 1 } << 30);

    // The log held for the short string (isShortString), empty when none.
    std::string bytes(const std::string& shortString) const;
    // Replaces or extends what is held. False when it cannot be written; what was held is gone then.
    bool store(const std::string& shortString, std::string_view bytes);
    bool append(const std::string& shortString, std::string_view bytes);
    // Forgets the short string's log (an access reset, a log gone from the server).
    void remove(const std::string& shortString);
    // Removes the logs used longest ago, of every server, until all together fit the bound.
    void trim() const;

    // The cache of every server.
    static QString defaultFolder();

private:
    QString path(const std::string& shortString) const;
    bool write(const std::string& shortString, std::string_view bytes, bool append);

    QString m_root;
    QString m_folder;
    std::int64_t m_maxBytes;
};

} // namespace datalist
