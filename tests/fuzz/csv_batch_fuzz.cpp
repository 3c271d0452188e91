// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// The CSV reader of the batch shortening on any file: every line is kept, the file written back
// reads as the same lines, and no row's fields or post reach past the line.

#include "shortening/rules/csv_batch.h"
#include "tests/platform/text/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = fuzz::Input(data, size).rest();
    const shortening::CsvText text = shortening::readCsvText(bytes);
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const shortening::CsvRow row = shortening::csvRow(text.lines[i]);
        fuzz::check(row.url.size() + row.category.size() + row.memo.size() + row.shortUrl.size()
            <= text.lines[i].size());
        if (shortening::csvRowIsSent(i, row))
            shortening::csvShortenBody(row, text.encoding);
        shortening::csvOutputLine(row);
    }
    const shortening::CsvText again
        = shortening::readCsvText(shortening::csvOutputText(text.lines, text.encoding));
    fuzz::check(again.lines == text.lines);
    return 0;
}
