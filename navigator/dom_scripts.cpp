// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "navigator/dom_scripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace navigator {

QString scriptString(const QString& text)
{
    // A JSON array of one string, brackets cut off: a literal that JavaScript reads back exactly.
    const QByteArray json = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // For the text a"b the array is ["a\"b"]; without its first and last byte the quoted and
    // escaped literal remains.
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString enumerateElementsScript(const QString& tag)
{
    // The order of the returned list gives the positions the other scripts take, which hold only
    // as long as the document does not change in between. A missing attribute becomes an empty
    // string, and href is the attribute as written, not resolved to a full address.
    return QStringLiteral(R"((function () {
  var attr = function (e, n) { var v = e.getAttribute(n); return v === null ? '' : String(v); };
  var list = document.getElementsByTagName(%1), out = [];
  for (var i = 0; i < list.length; ++i) {
    var e = list[i];
    out.push({ type: attr(e, 'type'), value: attr(e, 'value'), name: attr(e, 'name'),
      className: attr(e, 'class'), id: e.id || '', href: attr(e, 'href'),
      innerText: typeof e.innerText === 'string' ? e.innerText : (e.textContent || '') });
  }
  return out;
})())")
        .arg(scriptString(tag));
}

QString clickElementScript(const QString& tag, int position)
{
    // A position outside the list yields undefined in JavaScript, so the script returns false and
    // does not throw.
    return QStringLiteral(R"((function () {
  var e = document.getElementsByTagName(%1)[%2];
  if (!e) return false;
  e.click();
  return true;
})())")
        .arg(scriptString(tag), QString::number(position));
}

QString fillElementsScript(const QString& tag, const std::vector<int>& positions, const QString& value,
    const QString& requiredOrigin)
{
    QStringList indices;
    for (const int position : positions)
        indices << QString::number(position);
    // All four values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a value such as "50%2" would itself be taken for a marker. The origin is
    // checked inside the script, so it is that of the very document being filled. Positions
    // without an element are skipped and not counted, and setting value from a script fires no
    // input or change event.
    return QStringLiteral(R"((function () {
  var origin = %4;
  if (origin !== '' && location.origin !== origin) return 0;
  var list = document.getElementsByTagName(%1), filled = 0;
  [%2].forEach(function (i) { if (list[i]) { list[i].value = %3; ++filled; } });
  return filled;
})())")
        .arg(scriptString(tag), indices.join(QLatin1Char(',')), scriptString(value),
            scriptString(requiredOrigin));
}

QString contentTypeScript()
{
    // A bare expression whose value is the script's result, so unlike the scripts above it needs
    // no function around it.
    return QStringLiteral("(document && document.contentType) ? document.contentType : ''");
}

} // namespace navigator
