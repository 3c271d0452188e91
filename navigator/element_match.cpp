// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/element_match.h"

#include <QVariantMap>

namespace navigator {

namespace {

// Turns a page script's result into element records and picks which of them a click or fill acts
// on. The pickers that return one position differ in the test they hand to this shared scan, which
// stops at the first element that passes and yields nullopt when none does or the list is empty.
// The positions count from 0 in the list given, so they fit the page as long as its elements have
// not changed since the script ran.
template<typename Match> std::optional<int> firstMatch(const std::vector<ElementInfo>& elements, Match match)
{
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (match(elements[i]))
            return static_cast<int>(i);
    return std::nullopt;
}

} // namespace

std::vector<ElementInfo> elementsFromScript(const QVariant& result)
{
    std::vector<ElementInfo> elements;
    const QVariantList list = result.toList();
    elements.reserve(static_cast<std::size_t>(list.size()));
    for (const QVariant& item : list) {
        // An item that is not a map converts to an empty one and still adds a record of empty
        // texts, so later positions stay in step with the script's list.
        const QVariantMap map = item.toMap();
        const auto text = [&map](const char* key) {
            return map.value(QLatin1String(key)).toString();
        };
        // The texts fill ElementInfo by position, so their order must follow the order of its
        // fields.
        elements.push_back({ text("type"), text("value"), text("name"), text("className"), text("id"),
            text("href"), text("innerText") });
    }
    return elements;
}

std::optional<int> waitClickTarget(const std::vector<ElementInfo>& elements, const QString& type,
    const QString& name, const QString& value, int occurrence)
{
    int count = 0;
    return firstMatch(elements, [&](const ElementInfo& element) {
        const bool matches
            = element.type == type && element.name == name && (value.isEmpty() || element.value == value);
        // The count rises on matching elements alone, because && skips it otherwise. With matches
        // at positions 1, 4 and 6, occurrence 2 returns 4; an occurrence of 0 or above 3 returns
        // nullopt.
        return matches && ++count == occurrence;
    });
}

std::optional<int> waitClick2Target(
    const std::vector<ElementInfo>& elements, const QString& type, const QString& className)
{
    return firstMatch(elements,
        [&](const ElementInfo& element) { return element.type == type && element.className == className; });
}

std::optional<int> waitClick3Target(const std::vector<ElementInfo>& elements, const QString& id)
{
    return firstMatch(elements, [&](const ElementInfo& element) { return element.id == id; });
}

std::optional<int> infoCartLoginTarget(const std::vector<ElementInfo>& elements)
{
    return firstMatch(elements, [](const ElementInfo& element) {
        return element.href == QLatin1String("javascript:void(0);")
            && element.innerText == QStringLiteral("ログイン");
    });
}

std::vector<int> autoInputTargets(
    const std::vector<ElementInfo>& elements, const QString& type, const QString& name)
{
    std::vector<int> targets;
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i].type == type && elements[i].name == name)
            targets.push_back(static_cast<int>(i));
    return targets;
}

} // namespace navigator
