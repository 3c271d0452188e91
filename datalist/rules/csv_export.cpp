// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/csv_export.h"

#include "core/files/local_file.h"
#include "platform/codepage.h"
#include "platform/text/markup_helpers.h"
#include "platform/text/text_helpers.h"

#include <QStringView>

#include <algorithm>
#include <atomic>
#include <thread>

namespace datalist {

namespace {

constexpr int kExportedColumns = 6;

const char16_t kHeader[]
    = u"\"短縮URL\",\"転送先URL\",\"アクセス数\",\"カテゴリ\",\"備考\",\"タイムスタンプ\"";

// Rows converted to Shift-JIS at a time: a conversion has a set-up cost of its own, and the
// text of a whole long list at once would be held in memory besides its bytes.
constexpr std::size_t kRowsPerConversion = 1000;

// The first characters that make a spreadsheet program read a cell as a formula. They are
// single bytes in CP932 too, and no byte of a double-byte character there.
bool startsAFormula(const QString& value)
{
    return !value.isEmpty() && QStringView(u"=+-@").contains(value.front());
}

// The quote is a single byte in CP932 that no double-byte character contains, so doubling it
// before the conversion doubles exactly the quotes of the bytes.
void appendQuoted(QString& line, const QString& value, FormulaCells formulas)
{
    line += u'"';
    if (formulas == FormulaCells::AsText && startsAFormula(value))
        line += u'\'';
    if (value.contains(u'"'))
        line += QString(value).replace(u'"', QStringLiteral("\"\""));
    else
        line += value;
    line += u'"';
}

void appendLine(QString& text, const KanriRow& row, FormulaCells formulas)
{
    for (int column = 0; column < kExportedColumns; ++column) {
        if (column > 0)
            text += u',';
        appendQuoted(text, row.texts[static_cast<std::size_t>(column)], formulas);
    }
    text += QStringLiteral("\r\n");
}

} // namespace

std::optional<std::string> csvExportBytes(
    const std::vector<KanriRow>& rows, files::SaveResult* error, FormulaCells formulas)
{
    files::SaveResult local;
    files::SaveResult& result = error ? *error : local;
    std::string bytes = codepage::toCp932(QString::fromUtf16(kHeader)).bytes + "\r\n";
    // The parts are converted side by side and joined in their order, so the characters that
    // cannot be written are told in the order they first appear, as one conversion would.
    const std::size_t parts = (rows.size() + kRowsPerConversion - 1) / kRowsPerConversion;
    std::vector<codepage::Cp932Result> converted(parts);
    std::atomic<std::size_t> next { 0 };
    const auto convert = [&] {
        QString text;
        for (std::size_t part = next++; part < parts; part = next++) {
            text.clear();
            const std::size_t first = part * kRowsPerConversion;
            const std::size_t end = std::min(rows.size(), first + kRowsPerConversion);
            for (std::size_t i = first; i < end; ++i)
                appendLine(text, rows[i], formulas);
            converted[part] = codepage::toCp932(text);
        }
    };
    const unsigned threads = static_cast<unsigned>(
        std::min<std::size_t>(parts, std::clamp(std::thread::hardware_concurrency(), 1U, 8U)));
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < threads; ++i)
        workers.emplace_back(convert);
    convert();
    for (std::thread& worker : workers)
        worker.join();
    std::size_t size = bytes.size();
    for (const codepage::Cp932Result& part : converted)
        size += part.bytes.size();
    bytes.reserve(size);
    for (const codepage::Cp932Result& part : converted) {
        files::detail::appendMissing(result.unwritable, part.unmappable);
        bytes += part.bytes;
    }
    // Told before anything is written: a stand-in character would change a URL or a memo.
    if (!result.unwritable.isEmpty()) {
        result.error = files::unwritableMessage(QStringLiteral("CSVファイル"), result.unwritable);
        return std::nullopt;
    }
    return bytes;
}

QString defaultCsvName(const QString& serverName)
{
    const std::string safe = text::SafeFileName(codepage::toCp932(serverName).bytes);
    return codepage::fromCp932(safe) + QStringLiteral("_短縮データ一覧.csv");
}

} // namespace datalist
