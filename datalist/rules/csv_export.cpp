// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/rules/csv_export.h"

#include "core/files/local_file.h"
#include "core/text/markup_helpers.h"
#include "core/text/text_helpers.h"
#include "platform/codepage.h"

namespace datalist {

namespace {

constexpr int kExportedColumns = 6;

const char16_t kHeader[]
    = u"\"短縮URL\",\"転送先URL\",\"アクセス数\",\"カテゴリ\",\"備考\",\"タイムスタンプ\"";

std::string quoted(const std::string& cp932Value)
{
    return '"' + text::ReplaceAll(cp932Value, "\"", "\"\"") + '"';
}

} // namespace

std::optional<std::string> csvExportBytes(const std::vector<QStringList>& rows, files::SaveResult* error)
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
            line += quoted(value.bytes);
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
