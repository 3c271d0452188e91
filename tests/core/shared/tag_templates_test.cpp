// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "core/shared/tag_templates.h"
#include "tests/shortening/qstring_printer.h"
#include "tests/support/case_text.h"

#include <gtest/gtest.h>
#include <string>

using namespace shared;

namespace {

// Builds link and image tags with the tag functions and compares them, character for character,
// with the HTML written out beside them. Each row pairs a finished tag with its expected text, so
// the one parameterised test only compares two strings. The first list covers memo, target,
// picture address and size; the second adds the disclosure argument, which can put a rel attribute
// in the anchor and a label before it. Both lists run through the same fixture under different
// prefixes, and they share the picture constants.
const QString shortUrl = QStringLiteral("http://127.0.0.1:8080/s/abc1");

// --- The tags of a shortening and of the image dialog ---

struct TagCase
{
    // GoogleTest finds this printer through argument-dependent lookup, which reaches a friend
    // defined inside the struct. It shows the expected tag only, so a case is recognised by the
    // result it should give.
    friend void PrintTo(const TagCase& c, std::ostream* os)
    {
        *os << test_support::caseText(c.expected.toStdString(), 200);
    }
    // Filled while the value list is evaluated, before the test body runs; a crash in a tag
    // function therefore appears during test registration and not inside a named case.
    QString built;
    QString expected;
};

class Tags : public testing::TestWithParam<TagCase>
{
};

TEST_P(Tags, FollowTheirTemplates)
{
    // An exact comparison: attribute order, single spaces and quoting are all part of the
    // contract, so a harmless-looking reordering in a template fails here.
    EXPECT_EQ(GetParam().built, GetParam().expected);
}

// The memo goes in as typed: spaces, a double quote and markup stay.
const QString memo = QStringLiteral(" 本の\"紹介\" <b>");
// Width and height are texts and not numbers, and they appear in the tag as given. Leaving the
// size out drops both attributes, while an empty PictureSize keeps them as width="" and height="".
const PictureSize size { QStringLiteral("120"), QStringLiteral("90") };
const QString src = QStringLiteral("http://127.0.0.1:8080/s/images/a.png");

// The same memo is treated in two ways. As link text it stays raw, so the quote and <b> come
// through unchanged; inside alt the quote becomes &quot; and <b> becomes &lt;b&gt;, because a bare
// quote would end the attribute. The leading blank survives in both. An image tag without a
// picture address still carries src="", and the target attribute appears only when the third
// argument is true.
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

// --- Disclosure: the rel attribute and the label before the link ---

const QString url = QStringLiteral("http://h/s/pr1");
// Relies on the defaults of Disclosure meaning no rel and no label; a changed default would show
// up in the rows that expect the plain templates.
const Disclosure off {};
// Only the rel half is set, which proves that rel does not bring a label with it.
const Disclosure sponsored { LinkRel::Sponsored, AdLabel::None, {} };
const Disclosure nofollowPr { LinkRel::Nofollow, AdLabel::Pr, {} };
// One enum value yields two rel tokens, giving rel="sponsored noopener" with a blank between them.
const Disclosure noopenerKokoku { LinkRel::SponsoredNoopener, AdLabel::Kokoku, {} };
// The typed label has blanks at both ends. They are trimmed and one separating space is added, so
// the tag starts with "【PR】 <a"; the fixed labels bring square brackets, while an own text is used
// without added ones.
const Disclosure ownOnly { LinkRel::None, AdLabel::Own, QStringLiteral("  【PR】 ") };
// An own label left blank, and a typed own text while another label is chosen, add nothing.
const Disclosure ownBlank { LinkRel::Sponsored, AdLabel::Own, QStringLiteral("  ") };
// The own text counts only together with AdLabel::Own, so the result starts with "[PR] " and 広告です
// appears nowhere.
const Disclosure prWithOwnTyped { LinkRel::None, AdLabel::Pr, QStringLiteral("広告です") };

// The prefix has to differ from that of the first list, since both instantiate the same suite. The
// image rows pass {} and std::nullopt for address and size just to reach the last parameter, so
// they expect src="" and no width or height. The final row sets everything at once and fixes the
// full order: label, href, target, rel, then the picture's src, width, height, border and alt.
INSTANTIATE_TEST_SUITE_P(Disclosure, Tags,
    testing::Values(
        // Both off: the plain templates, byte for byte.
        TagCase { anchorTag(url, QStringLiteral("本"), true, off),
            QStringLiteral("<a href=\"http://h/s/pr1\" target=\"_blank\">本</a>") },
        TagCase { anchorTag(url, QStringLiteral("本"), false, off),
            QStringLiteral("<a href=\"http://h/s/pr1\">本</a>") },
        TagCase { imageTag(url, QStringLiteral("本"), true, {}, std::nullopt, off),
            QStringLiteral(
                "<a href=\"http://h/s/pr1\" target=\"_blank\"><img src=\"\" border=\"0\" alt=\"本\"></a>") },
        TagCase { imageTag(url, QStringLiteral("本"), false, {}, std::nullopt, off),
            QStringLiteral("<a href=\"http://h/s/pr1\"><img src=\"\" border=\"0\" alt=\"本\"></a>") },
        // rel alone, after the target.
        TagCase { anchorTag(url, QStringLiteral("本"), true, sponsored),
            QStringLiteral("<a href=\"http://h/s/pr1\" target=\"_blank\" rel=\"sponsored\">本</a>") },
        TagCase { anchorTag(url, QStringLiteral("本"), false, sponsored),
            QStringLiteral("<a href=\"http://h/s/pr1\" rel=\"sponsored\">本</a>") },
        TagCase { imageTag(url, QStringLiteral("本"), false, {}, std::nullopt, sponsored),
            QStringLiteral(
                "<a href=\"http://h/s/pr1\" rel=\"sponsored\"><img src=\"\" border=\"0\" alt=\"本\"></a>") },
        // rel and a label: the label stands before the anchor, outside it.
        TagCase { anchorTag(url, QStringLiteral("本"), false, nofollowPr),
            QStringLiteral("[PR] <a href=\"http://h/s/pr1\" rel=\"nofollow\">本</a>") },
        TagCase { imageTag(url, QStringLiteral("本"), true, {}, std::nullopt, nofollowPr),
            QStringLiteral("[PR] <a href=\"http://h/s/pr1\" target=\"_blank\" rel=\"nofollow\"><img src=\"\" "
                           "border=\"0\" alt=\"本\"></a>") },
        TagCase { anchorTag(url, QStringLiteral("本"), true, noopenerKokoku),
            QStringLiteral(
                "[広告] <a href=\"http://h/s/pr1\" target=\"_blank\" rel=\"sponsored noopener\">本</a>") },
        TagCase { imageTag(url, QStringLiteral("本"), false, {}, std::nullopt, noopenerKokoku),
            QStringLiteral("[広告] <a href=\"http://h/s/pr1\" rel=\"sponsored noopener\"><img src=\"\" "
                           "border=\"0\" alt=\"本\"></a>") },
        TagCase { anchorTag(url, QStringLiteral("本"), false, ownOnly),
            QStringLiteral("【PR】 <a href=\"http://h/s/pr1\">本</a>") },
        TagCase { anchorTag(url, QStringLiteral("本"), false, ownBlank),
            QStringLiteral("<a href=\"http://h/s/pr1\" rel=\"sponsored\">本</a>") },
        TagCase { anchorTag(url, QStringLiteral("本"), false, prWithOwnTyped),
            QStringLiteral("[PR] <a href=\"http://h/s/pr1\">本</a>") },
        // The picture's tag of the image dialog, with size.
        TagCase { imageTag(url, QStringLiteral("m"), true, src, size, nofollowPr),
            QStringLiteral(
                "[PR] <a href=\"http://h/s/pr1\" target=\"_blank\" rel=\"nofollow\"><img "
                "src=\"http://127.0.0.1:8080/s/images/a.png\" width=\"120\" height=\"90\" border=\"0\" "
                "alt=\"m\"></a>") }));

} // namespace
