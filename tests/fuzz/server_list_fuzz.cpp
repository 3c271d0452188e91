// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The server list reader on any bytes: one entry per line, a list that was read can always be
// saved, and saving then reading gives the same entries back, damaged lines with their bytes.

#include "core/files/local_file.h"
#include "core/files/server_list.h"
#include "tests/fuzz/fuzz_key.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::useOwnKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = fuzz::Input(data, size).rest();
    files::ServerListLoad loaded;
    files::parseServerList(bytes, &loaded);
    const std::vector<std::string> lines = files::detail::splitLines(bytes);
    fuzz::check(loaded.entries.size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A damaged line keeps its bytes; a good one is not marked damaged.
        files::LoadReport report;
        const bool good = files::detail::checkLine(lines[i], 1, &report);
        fuzz::check(good == loaded.entries[i].damagedLine.empty());
        fuzz::check(good || loaded.entries[i].damagedLine == lines[i]);
    }

    files::SaveResult error;
    const std::optional<std::string> saved = files::serverListBytes(loaded.entries, &error);
    fuzz::check(saved.has_value());
    files::ServerListLoad again;
    files::parseServerList(*saved, &again);
    fuzz::check(again.entries == loaded.entries);
    fuzz::check(again.unreadablePasswords == loaded.unreadablePasswords);
    return 0;
}
