// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/tag_tools.h"
#include "tests/shortening/qstring_printer.h"
#include "tests/support/case_text.h"

#include <gtest/gtest.h>
#include <string>

using namespace shortening;

namespace {

// Checks the text rules behind the tag buttons as plain functions, with no window open. A press is
// modelled as wrapSelection, which takes a text, a start, a length and the pair from tagPair, and
// gives the new text with a caret, or nothing when there is nothing to wrap. The colour code that
// tagPair takes and the condition for opening the image dialog are checked on their own.
const QString shortUrl = QStringLiteral("http://127.0.0.1:8080/s/abc1");

// --- Wrapping the selection of the anchor tag ---

const QString anchor = QStringLiteral("<a href=\"http://h/x\">Book</a>");
// The opening tag takes 21 UTF-16 units, so "Book" starts at 21; looking it up keeps the tests
// right when the address changes.
const int bookAt = static_cast<int>(anchor.indexOf(QStringLiteral("Book")));

TEST(WrapSelection, BoldAroundTheSelectedWordCaretBeforeIt)
{
    const std::optional<Wrapped> wrapped = wrapSelection(anchor, bookAt, 4, tagPair(TagTool::Bold));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->text, QStringLiteral("<a href=\"http://h/x\"><b>Book</b></a>"));
    // The caret counts in the new text: 21 plus the 3 units of "<b>" gives 24, just before the
    // word.
    EXPECT_EQ(wrapped->text.mid(wrapped->caret, 4), QStringLiteral("Book"));
}

TEST(WrapSelection, SecondPressFindsNoSelectionAndChangesNothing)
{
    const std::optional<Wrapped> first = wrapSelection(anchor, bookAt, 4, tagPair(TagTool::Bold));
    ASSERT_TRUE(first);
    // After the first press the caret stands before "Book" with nothing selected.
    EXPECT_EQ(wrapSelection(first->text, first->caret, 0, tagPair(TagTool::Bold)), std::nullopt);
}

TEST(WrapSelection, NothingOrAnImpossibleSelectionChangesNothing)
{
    EXPECT_EQ(wrapSelection(anchor, 0, 0, tagPair(TagTool::Strong)), std::nullopt);
    EXPECT_EQ(wrapSelection(QString(), 0, 0, tagPair(TagTool::Strong)), std::nullopt);
    EXPECT_EQ(wrapSelection(anchor, -1, 3, tagPair(TagTool::Strong)), std::nullopt);
    // The anchor has 29 units: a start of 27 with length 3 would end at 30, one past the end.
    EXPECT_EQ(wrapSelection(anchor, static_cast<int>(anchor.size()) - 2, 3, tagPair(TagTool::Strong)),
        std::nullopt);
}

TEST(WrapSelection, LandsAroundWideCharactersAndAcrossLines)
{
    // Positions count UTF-16 units as the text box does: the emoji takes two.
    const QString text = QStringLiteral("前😀本\n後");
    const std::optional<Wrapped> wrapped = wrapSelection(text, 1, 3, tagPair(TagTool::Underline));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->text, QStringLiteral("前<u>😀本</u>\n後"));
    // Start 1 plus the three units of "<u>".
    EXPECT_EQ(wrapped->caret, 4);

    const std::optional<Wrapped> whole
        = wrapSelection(text, 0, static_cast<int>(text.size()), tagPair(TagTool::Strike));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->text, QStringLiteral("<s>前😀本\n後</s>"));
}

struct ToolCase
{
    // GoogleTest finds this friend by the argument's type; the longest text here is 39 bytes, so
    // caseText cuts none.
    friend void PrintTo(const ToolCase& c, std::ostream* os)
    {
        *os << test_support::caseText(c.wrappedX.toStdString());
    }
    TagTool tool;
    QString wrappedX;
};

class TagTools : public testing::TestWithParam<ToolCase>
{
};

TEST_P(TagTools, WrapWithTheirPair)
{
    // The colour is passed for every tool, but only the Color row expects it in its result.
    const std::optional<Wrapped> wrapped
        = wrapSelection(QStringLiteral("x"), 0, 1, tagPair(GetParam().tool, colorCode(255, 0, 128)));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->text, GetParam().wrappedX);
}

INSTANTIATE_TEST_SUITE_P(Cases, TagTools,
    testing::Values(ToolCase { TagTool::Strong, QStringLiteral("<strong>x</strong>") },
        ToolCase { TagTool::Bold, QStringLiteral("<b>x</b>") },
        ToolCase { TagTool::Underline, QStringLiteral("<u>x</u>") },
        ToolCase { TagTool::Strike, QStringLiteral("<s>x</s>") },
        ToolCase { TagTool::Large, QStringLiteral("<span style=\"font-size: 18px;\">x</span>") },
        ToolCase { TagTool::Color, QStringLiteral("<span style=\"color: #FF0080;\">x</span>") }));

TEST(ColorCode, TwoUpperCaseHexDigitsPerComponent)
{
    EXPECT_EQ(colorCode(255, 0, 128), QStringLiteral("#FF0080"));
    EXPECT_EQ(colorCode(255, 128, 0), QStringLiteral("#FF8000"));
    // 10 and 11 need the leading zero: 0A and 0B.
    EXPECT_EQ(colorCode(10, 11, 171), QStringLiteral("#0A0BAB"));
    EXPECT_EQ(colorCode(0, 0, 0), QStringLiteral("#000000"));
    // Components outside 0 to 255 are clamped: -5 gives 00 and 300 gives FF.
    EXPECT_EQ(colorCode(-5, 300, 255), QStringLiteral("#00FFFF"));
}

TEST(ImageButton, OpensTheDialogOnlyWithAShortUrl)
{
    EXPECT_FALSE(imageDialogAvailable(QString()));
    // A text of nothing but white space counts as no short URL.
    EXPECT_FALSE(imageDialogAvailable(QStringLiteral(" \t")));
    EXPECT_TRUE(imageDialogAvailable(shortUrl));
}

} // namespace
