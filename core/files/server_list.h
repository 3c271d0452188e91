// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The server list file "data/server.lst" and its backup "data/server.bak": CP932, CR LF, one
// line per server with seven fields, each in double quotes with inner quotes doubled, joined by
// commas. The two passwords are written in the protected form of platform/secret.h; a plain
// password still loads. Paths are relative to the working folder passed in.

#include "core/files/file_result.h"
#include "core/files/server_entry.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

inline constexpr char16_t kServerListPath[] = u"data/server.lst";
inline constexpr char16_t kServerBackupPath[] = u"data/server.bak";

struct ServerListLoad
{
    bool exists = false; // false: no list file; Load_List then leaves cboSelectSV as it is
    std::vector<ServerEntry> entries;
    // Damaged lines, or a file that could not be read at all. Entries of damaged lines carry
    // their bytes (ServerEntry::damagedLine).
    LoadReport report;
    // Names of the servers with a password that did not decrypt, in list order.
    QStringList unreadablePasswords;
    // The file exists but could not be read cleanly: saving the list unchanged must not replace
    // the file or its backup.
    bool damaged() const { return !report.ok(); }
};

// Load_List's file side: reads "data/server.lst" (one entry per line, an empty line too) and,
// when it has at least one line and read cleanly, copies it to "data/server.bak". A list that
// could not be read cleanly leaves the backup alone, so it can still be restored.
ServerListLoad loadServerList(const QString& workDir);

// The entries of the file's bytes, one per line; what the lines lack goes to report and
// unreadablePasswords of into, whose entries are replaced.
void parseServerList(std::string_view bytes, ServerListLoad* into);

// The file's bytes for the entries, or nullopt with *error set when a value cannot be stored or
// a password cannot be protected; the message then names the row.
std::optional<std::string> serverListBytes(const std::vector<ServerEntry>& entries, SaveResult* error);

// Save_List's file side: writes "data/server.lst" and, when entries is not empty, the same to
// "data/server.bak", each whole or not at all. Nothing is written when a value has a character
// that cannot be stored (the result names them and the row) or a password cannot be protected.
SaveResult saveServerList(const QString& workDir, const std::vector<ServerEntry>& entries);

// lblVerDblClick's file side: copies "data/server.bak" over "data/server.lst". False when there is
// no backup (nothing happens) or the copy failed (error then says why); on true run Load_List.
bool restoreServerBackup(const QString& workDir, SaveResult* error = nullptr);

// Characters of the entry that cannot be stored in the list file, in order; empty when all can.
// The registration dialog checks this before it accepts a server.
QString unwritableCharacters(const ServerEntry& entry);

// One line (CP932, without CR LF) in the file's form. With protectPasswords false the two
// password fields are written empty and the values are plain CSV without mark bytes (the export
// of the server page). A password that did not
// decrypt is written as it was stored; a damaged line that is still as read keeps its bytes.
// nullopt with *error set when a character cannot be stored or a password cannot be protected.
std::optional<std::string> serverLine(const ServerEntry& entry, bool protectPasswords, SaveResult* error);

// Reads one line back (bytes without the line end). lineNo is for the report only (0: none).
ServerEntry parseServerLine(std::string_view line, int lineNo, LoadReport* report);

// Quotes one value for a line of the file. A quote directly followed by a comma inside a value
// gets a 0x02 byte between them: the reader ends a quoted value at quote+comma, and deletes 0x02
// itself, so the value reads back whole while ordinary values keep the plain form.
std::string quoteField(std::string_view cp932Value);

// combdouki's rule: the selected position after rebuilding a selector of count entries, given the
// position before (-1 for none). -1 when count is 0.
int selectorPositionAfterRebuild(int previous, int count);

} // namespace files
