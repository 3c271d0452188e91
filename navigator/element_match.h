// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// Which element of a page the click and fill primitives act on. Elements come in document
// order, each with the texts the rules compare; an attribute an element lacks reads as "".
// Every comparison is exact and case-sensitive.

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace navigator {

struct ElementInfo
{
    QString type; // attribute "type"
    QString value; // attribute "value"
    QString name; // attribute "name"
    QString className;
    QString id;
    QString href; // attribute "href"
    QString innerText;
};

// The list a page script returns (a list of maps with the fields above).
std::vector<ElementInfo> elementsFromScript(const QVariant& result);

// WaitClick: type and name equal (an empty name only matches elements without one), the value
// too when one is given; the occurrence-th match counted from 1. The position in elements.
std::optional<int> waitClickTarget(const std::vector<ElementInfo>& elements, const QString& type,
    const QString& name, const QString& value, int occurrence);
// WaitClick2: type and class name equal (an empty class only matches elements without one); the first match.
std::optional<int> waitClick2Target(
    const std::vector<ElementInfo>& elements, const QString& type, const QString& className);
// WaitClick3: the id equals; the first match.
std::optional<int> waitClick3Target(const std::vector<ElementInfo>& elements, const QString& id);
// WaitClickInfoCartLogin: href exactly "javascript:void(0);" and inner text exactly "ログイン".
std::optional<int> infoCartLoginTarget(const std::vector<ElementInfo>& elements);
// AutoInput: every element whose type and name equal.
std::vector<int> autoInputTargets(
    const std::vector<ElementInfo>& elements, const QString& type, const QString& name);

} // namespace navigator
