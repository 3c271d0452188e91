// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "datalist/link_rules/page_patterns.h"

namespace linkcheck {

// Keeps the rules for suspect pages as text that a user can edit, and applies them.
// parsePatterns() turns such text, of which defaultPatternText() is the first form, into rules in
// the order of their lines and gathers the lines it can't read. matchingPattern() goes through the
// rules in that same order and stops at the first hit, so the order of the lines decides which
// rule is reported when several match.
QString defaultPatternText()
{
    return QStringLiteral("# リンク切れチェックの「要確認」ルール。1行に1つ、大文字小文字は区別しません。\n"
                          "#   title: 文字列  … 最後に着いたページのタイトルがこの文字列を含むと要確認\n"
                          "#   url: 文字列    … 最後に着いたページのアドレスがこの文字列を含むと要確認\n"
                          "# 広告の掲載や提携が終わると、ASPや広告主は多くの場合ステータス200のまま\n"
                          "# 次のような告知ページへ転送します。誤検知が多いものは消してください。\n"
                          "title: 終了しました\n"
                          "title: 提携解除\n"
                          "title: 提携が解除\n"
                          "title: ページが見つかりません\n"
                          "title: お探しのページ\n"
                          "title: Not Found\n"
                          "url: /404\n");
}

PatternTable parsePatterns(const QString& text)
{
    PatternTable table;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        // trimmed() drops the "\r" of a Windows line end but not a byte order mark, which would
        // keep a first line from being seen as a comment or rule.
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString kind = colon < 0 ? QString() : line.left(colon).trimmed().toLower();
        const QString value = colon < 0 ? QString() : line.mid(colon + 1).trimmed();
        // An empty value is refused because every string contains the empty one: the rule would
        // match every page.
        if ((kind == QLatin1String("title") || kind == QLatin1String("url")) && !value.isEmpty()) {
            table.patterns.push_back(
                { kind == QLatin1String("title") ? PagePattern::Where::Title : PagePattern::Where::Address,
                    value });
        } else {
            // Blank and comment lines count too, so the number is the one an editor shows. The
            // line is filled in last, which leaves a "%1" within it alone.
            table.badLines << QStringLiteral("%1行目: %2").arg(i + 1).arg(line);
        }
    }
    return table;
}

std::optional<PagePattern> matchingPattern(
    const std::vector<PagePattern>& patterns, const QString& title, const QString& finalUrl)
{
    for (const PagePattern& pattern : patterns) {
        const QString& subject = pattern.where == PagePattern::Where::Title ? title : finalUrl;
        if (subject.contains(pattern.text, Qt::CaseInsensitive))
            return pattern;
    }
    return std::nullopt;
}

} // namespace linkcheck
