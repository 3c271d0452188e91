// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

#include "shortening/rules/tag_tools.h"

#include "platform/text_trim.h"

#include <algorithm>

namespace shortening {

// The Color pair alone is built from the argument; the other tools return fixed literals and
// ignore it. The code goes into the style attribute exactly as given, in the form colorCode()
// produces.
TagPair tagPair(TagTool tool, const QString& colorCode)
{
    switch (tool) {
    case TagTool::Strong:
        return { QStringLiteral("<strong>"), QStringLiteral("</strong>") };
    case TagTool::Bold:
        return { QStringLiteral("<b>"), QStringLiteral("</b>") };
    case TagTool::Underline:
        return { QStringLiteral("<u>"), QStringLiteral("</u>") };
    case TagTool::Strike:
        return { QStringLiteral("<s>"), QStringLiteral("</s>") };
    case TagTool::Large:
        return { QStringLiteral("<span style=\"font-size: 18px;\">"), QStringLiteral("</span>") };
    // Leaves the switch for the return below it, so that every path hands back a pair.
    case TagTool::Color:
        break;
    }
    return { QStringLiteral("<span style=\"color: ") + colorCode + QStringLiteral(";\">"),
        QStringLiteral("</span>") };
}

QString colorCode(int red, int green, int blue)
{
    const auto hex = [](int component) {
        // Clamping first keeps each component at two digits: 300 gives FF, -5 gives 00, and 10 is
        // padded to 0A.
        return QStringLiteral("%1").arg(std::clamp(component, 0, 255), 2, 16, QLatin1Char('0')).toUpper();
    };
    return QStringLiteral("#") + hex(red) + hex(green) + hex(blue);
}

std::optional<Wrapped> wrapSelection(
    const QString& text, int selectionStart, int selectionLength, const TagPair& pair)
{
    // Written as a subtraction so that start plus length cannot overflow: in a text of 10 units a
    // selection of 4 may start at 6 at the latest.
    if (selectionLength <= 0 || selectionStart < 0 || selectionStart > text.size() - selectionLength) {
        return std::nullopt;
    }
    const QString selected = text.mid(selectionStart, selectionLength);
    Wrapped wrapped;
    wrapped.text = text.left(selectionStart) + pair.open + selected + pair.close
        + text.mid(selectionStart + selectionLength);
    // Steps over the opening element: a selection starting at 5 wrapped in "<b>" leaves the caret
    // at 8.
    wrapped.caret = selectionStart + static_cast<int>(pair.open.size());
    return wrapped;
}

bool imageDialogAvailable(const QString& shortUrl)
{
    return !text::plainTrimmed(shortUrl).isEmpty();
}

} // namespace shortening
