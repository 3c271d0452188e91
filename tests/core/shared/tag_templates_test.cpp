// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/shared/tag_templates.h"
#include "tests/shortening/qstring_printer.h"
#include "tests/support/case_text.h"

#include <gtest/gtest.h>
#include <string>

using namespace shared;

namespace {

const QString shortUrl = QStringLiteral("http://127.0.0.1:8080/s/abc1");

// --- The tags of a shortening and of the image dialog ---

struct TagCase
{
    friend void PrintTo(const TagCase& c, std::ostream* os)
    {
        *os << test_support::caseText(c.expected.toStdString(), 200);
    }
    QString built;
    QString expected;
};

class Tags : public testing::TestWithParam<TagCase>
{
};

TEST_P(Tags, FollowTheirTemplates)
{
    EXPECT_EQ(GetParam().built, GetParam().expected);
}

// The memo goes in as typed: spaces, a double quote and markup stay.
const QString memo = QStringLiteral(" 本の\"紹介\" <b>");
const PictureSize size { QStringLiteral("120"), QStringLiteral("90") };
const QString src = QStringLiteral("http://127.0.0.1:8080/s/images/a.png");

INSTANTIATE_TEST_SUITE_P(Cases, Tags,
    testing::Values(
        TagCase { anchorTag(shortUrl, memo, true),
            QStringLiteral(
                "<a href=\"http://127.0.0.1:8080/s/abc1\" target=\"_blank\"> 本の\"紹介\" <b></a>") },
        TagCase { anchorTag(shortUrl, memo, false),
            QStringLiteral("<a href=\"http://127.0.0.1:8080/s/abc1\"> 本の\"紹介\" <b></a>") },
        TagCase { imageTag(shortUrl, memo, true),
            QStringLiteral(
                "<a href=\"http://127.0.0.1:8080/s/abc1\" target=\"_blank\"><img src=\"\" border=\"0\" "
                "alt=\" 本の&quot;紹介&quot; &lt;b&gt;\"></a>") },
        TagCase { imageTag(shortUrl, memo, false),
            QStringLiteral("<a href=\"http://127.0.0.1:8080/s/abc1\"><img src=\"\" border=\"0\" alt=\" "
                           "本の&quot;紹介&quot; "
                           "&lt;b&gt;\"></a>") },
        TagCase { imageTag(shortUrl, QStringLiteral("m"), true, src, size),
            QStringLiteral(
                "<a href=\"http://127.0.0.1:8080/s/abc1\" target=\"_blank\"><img "
                "src=\"http://127.0.0.1:8080/s/images/a.png\" width=\"120\" height=\"90\" border=\"0\" "
                "alt=\"m\"></a>") },
        TagCase { imageTag(shortUrl, QStringLiteral("m"), true, src),
            QStringLiteral("<a href=\"http://127.0.0.1:8080/s/abc1\" target=\"_blank\"><img "
                           "src=\"http://127.0.0.1:8080/s/images/a.png\" border=\"0\" alt=\"m\"></a>") },
        TagCase { imageTag(shortUrl, QStringLiteral("m"), false, src, size),
            QStringLiteral(
                "<a href=\"http://127.0.0.1:8080/s/abc1\"><img src=\"http://127.0.0.1:8080/s/images/a.png\" "
                "width=\"120\" height=\"90\" border=\"0\" alt=\"m\"></a>") },
        TagCase { imageTag(shortUrl, QStringLiteral("m"), false, src),
            QStringLiteral(
                "<a href=\"http://127.0.0.1:8080/s/abc1\"><img src=\"http://127.0.0.1:8080/s/images/a.png\" "
                "border=\"0\" alt=\"m\"></a>") },
        // Empty memo and empty size texts still give well-formed attributes.
        TagCase { imageTag(shortUrl, QString(), false, src, PictureSize {}),
            QStringLiteral(
                "<a href=\"http://127.0.0.1:8080/s/abc1\"><img src=\"http://127.0.0.1:8080/s/images/a.png\" "
                "width=\"\" height=\"\" border=\"0\" alt=\"\"></a>") }));

} // namespace
