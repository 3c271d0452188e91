// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The working copy of a server's data list as the data page keeps it: which server it was
// downloaded from in this run, the entries the user deleted from it, and its lines as they last
// matched the server. From these follow whether an upload may go ahead, what it must keep of the
// server's list, and whether dropping the copy loses anything. No widgets, no network.

#include "datalist/rules/upload_rules.h"

#include <QByteArray>

#include <string>
#include <string_view>
#include <vector>

namespace datalist {

class WorkingCopy final
{
public:
    // A download ended well from the server whose trimmed script URL is origin (the address of its
    // list; the FTP values only reach it); rowLines are the copy's lines as
    // the upload would write them.
    void downloaded(std::string origin, const std::vector<std::string>& rowLines);
    // An upload of these rows ended well: the server now holds them (and what it kept).
    void uploaded(const std::vector<std::string>& rowLines);
    // The copy is gone (the page emptied, a download started).
    void drop();
    // The user deleted the entry of this short string from the copy.
    void deleted(std::string shortString);

    bool present() const { return m_present; }
    // True when the copy was downloaded from the server named by origin.
    bool cameFrom(const std::string& origin) const { return m_present && origin == m_origin; }
    // True when the copy holds changes not on the server: its lines differ from the last ones
    // downloaded or uploaded.
    bool unsaved(const std::vector<std::string>& rowLines) const;

    // What an upload of these rows writes over the server's current list: the rows, then every
    // entry of the server's list that the rows lack and the user did not delete.
    std::vector<std::string> upload(
        const std::vector<std::string>& rowLines, std::string_view serverList) const;
    // How many of the server's entries the last call of upload kept beside the rows.
    int kept() const { return m_kept; }

private:
    bool m_present = false;
    std::string m_origin;
    // A digest of the lines as they last matched the server: a long list is not kept twice.
    QByteArray m_matched;
    ShortStrings m_deleted;
    mutable int m_kept = 0;
};

} // namespace datalist
