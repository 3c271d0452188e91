// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The tag tools of the anchor tag box: wrapping the selected text in an element.

#include <QString>

#include <optional>

namespace shortening {

enum class TagTool
{
    Strong, // bStrong
    Bold, // bb
    Underline, // bu
    Strike, // bs
    Large, // bdai
    Color, // bcolor
};

struct TagPair
{
    QString open;
    QString close;
};

// colorCode is used by TagTool::Color only.
TagPair tagPair(TagTool tool, const QString& colorCode = {});

// "#" and the three components as two upper-case hexadecimal digits each; components are clamped
// to 0..255.
QString colorCode(int red, int green, int blue);

struct Wrapped
{
    QString text;
    int caret = 0; // the start of the formerly selected text, nothing selected
};

// Positions and lengths count UTF-16 units, as QTextCursor does. nullopt, and nothing to change,
// when no text is selected or the selection lies outside the text.
std::optional<Wrapped> wrapSelection(
    const QString& text, int selectionStart, int selectionLength, const TagPair& pair);

// The image button opens the image dialog only once there is a short URL.
bool imageDialogAvailable(const QString& shortUrl);

} // namespace shortening
