// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// index.php's fast way answers a visit before config.php loads, so it carries copies of three of
// config.php's rules: the stamp of the list, the escaping of a log field and the time of a visit.
// Each copy must answer as the rule it copies, or the two ways would log and redirect apart.

#include "server/templates/server_templates.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>

namespace {

using Answers = std::map<std::string, std::pair<std::string, std::string>>;

// What tests/server/fast_path_copies.php prints for the built-in config.php and index.php: per
// case the fast way's answer and config.php's. Warnings go to the output as lines of their own.
const Answers& answers(std::string* stray)
{
    static std::string strayLines;
    static const Answers all = [] {
        Answers found;
        QTemporaryDir dir;
        for (const char* name : { "config.php", "index.php" }) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly))
                return found;
            file.write(server_templates::templateText(name));
        }
        QProcess php;
        php.start("/usr/bin/php",
            { "-n", "-d", "error_reporting=-1", "-d", "display_errors=stdout", LINTRAVO_FAST_PATH_HARNESS,
                dir.filePath("config.php"), dir.filePath("index.php") });
        if (!php.waitForFinished(20000)) {
            strayLines = "php did not finish";
            return found;
        }
        for (const QByteArray& line : php.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() == 3)
                found[parts[0].toStdString()] = { parts[1].toStdString(), parts[2].toStdString() };
            else if (!line.isEmpty())
                strayLines += line.toStdString() + "\n";
        }
        return found;
    }();
    *stray = strayLines;
    return all;
}

struct CopyCase
{
    const char* name;
    // False: the fast way must leave the visit to the full way (it answers null).
    bool fastWayWrites;
};

void PrintTo(const CopyCase& copy, std::ostream* out)
{
    *out << copy.name;
}

class FastPathCopy : public testing::TestWithParam<CopyCase>
{
};

TEST_P(FastPathCopy, AnswersAsTheRuleInConfigPhp)
{
    std::string stray;
    const Answers& all = answers(&stray);
    EXPECT_EQ(stray, "") << "PHP said more than the cases";
    const auto found = all.find(GetParam().name);
    ASSERT_NE(found, all.end()) << "no answer for " << GetParam().name;
    const auto& [fast, config] = found->second;
    ASSERT_NE(config, "null");
    if (GetParam().fastWayWrites)
        EXPECT_EQ(fast, config) << "as hex bytes";
    else
        EXPECT_EQ(fast, "null") << "the fast way wrote what only the full way may";
}

INSTANTIATE_TEST_SUITE_P(IndexPhp, FastPathCopy,
    testing::Values(CopyCase { "stamp", true },
        // Log fields.
        CopyCase { "field_plain", true }, CopyCase { "field_markup", true },
        CopyCase { "field_japanese", true }, CopyCase { "field_not_utf8", true },
        CopyCase { "field_empty", true }, CopyCase { "field_at_the_limit", true },
        CopyCase { "field_past_the_limit", false }, CopyCase { "field_escaped_past_the_limit", false },
        CopyCase { "field_tab", false }, CopyCase { "field_line_break", false },
        // The time now, and at the last second the index's clock holds (before a summer-time change
        // where the zone has one).
        CopyCase { "time_UTC", true }, CopyCase { "last_UTC", true }, CopyCase { "time_Asia_Tokyo", true },
        CopyCase { "last_Asia_Tokyo", true }, CopyCase { "time_Europe_Berlin", true },
        CopyCase { "last_Europe_Berlin", true }, CopyCase { "time_America_New_York", true },
        CopyCase { "last_America_New_York", true }),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

} // namespace
