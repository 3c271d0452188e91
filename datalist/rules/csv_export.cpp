// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/csv_export.h"

#include "core/files/local_file.h"
#include "platform/codepage.h"
#include "platform/text/markup_helpers.h"
#include "platform/text/text_helpers.h"

#include <string_view>

namespace datalist {

namespace {

constexpr int kExportedColumns = 6;

const char16_t kHeader[]
    = u"\"短縮URL\",\"転送先URL\",\"アクセス数\",\"カテゴリ\",\"備考\",\"タイムスタンプ\"";

// The first characters that make a spreadsheet program read a cell as a formula. In CP932 they
// are single bytes that never start a double-byte character.
bool startsAFormula(const std::string& cp932Value)
{
    return !cp932Value.empty() && std::string_view("=+-@").find(cp932Value.front()) != std::string_view::npos;
}

std::string quoted(const std::string& cp932Value, FormulaCells formulas)
{
    std::string cell = "\"";
    if (formulas == FormulaCells::AsText && startsAFormula(cp932Value))
        cell += '\'';
    cell += text::ReplaceAll(cp932Value, "\"", "\"\"");
    cell += '"';
    return cell;
}

} // namespace

std::optional<std::string> csvExportBytes(
    const std::vector<QStringList>& rows, files::SaveResult* error, FormulaCells formulas)
{
    files::SaveResult local;
    files::SaveResult& result = error ? *error : local;
    std::string bytes = codepage::toCp932(QString::fromUtf16(kHeader)).bytes + "\r\n";
    for (const QStringList& row : rows) {
        std::string line;
        for (int column = 0; column < kExportedColumns; ++column) {
            const codepage::Cp932Result value = codepage::toCp932(row.value(column));
            files::detail::appendMissing(result.unwritable, value.unmappable);
            if (column > 0)
                line += ',';
            line += quoted(value.bytes, formulas);
        }
        bytes += line + "\r\n";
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
