// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "server/templates/server_templates.h"

#include "platform/text_trim.h"

#include <QFile>
#include <QRegularExpression>

namespace server_templates {

namespace {

// Turns the script templates, built in as Qt resources, into the bytes to install.
// installableFile() loads a template through templateText(), which accepts just the names in
// installOrder(), and fills in the password and the address option when the file is config.php.
// withCrLf() comes last, so inserted text gets the same line ends as the rest.
QByteArray withCrLf(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.count('\n') + 2);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // A last line without a line feed runs to the end of the text and still gets its CR LF.
        if (end < 0)
            end = text.size();
        QByteArray line = text.mid(start, end - start);
        // Without this, a line already ending in CR LF would come out with two CRs.
        if (line.endsWith('\r'))
            line.chop(1);
        out += line;
        out += "\r\n";
        start = end + 1;
    }
    return out;
}

} // namespace

QStringList installOrder()
{
    return { QStringLiteral(".htaccess"), QStringLiteral("index.php"), QStringLiteral("config.php"),
        QStringLiteral("logout.php"), QStringLiteral("login.php"), QStringLiteral("shorten.php"), QStringLiteral("rules.php"),
        QStringLiteral("sync.php"), QStringLiteral("logget.php"), QStringLiteral("logdel.php") };
}

QByteArray templateText(const QString& name)
{
    if (!installOrder().contains(name))
        return {};
    QFile file(QStringLiteral(":/server/templates/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The password "abc" becomes base64_decode('YWJj').
QByteArray passwordAssignment(const QString& trimmedPassword)
{
    // Base64 holds nothing PHP could read as code, and survives the FTP line-end
    // translation and any code page on the way.
    return "$pstrPassword = base64_decode('" + trimmedPassword.toUtf8().toBase64()
        + "'); $pbPasswordSet = true;";
}

QByteArray installableFile(const QString& name, const QString& password, bool shortAddresses)
{
    QByteArray text = templateText(name);
    if (text.isEmpty())
        return {};
    if (name == QLatin1String("config.php")) {
        static const QRegularExpression placeholder(QStringLiteral(R"(\$pstrPassword = "[0-9]{4}";)"));
        QString source = QString::fromUtf8(text);
        const QString replacement = QString::fromUtf8(passwordAssignment(text::plainTrimmed(password)));
        // Literal replacement: the password must not be read as a back-reference.
        QRegularExpressionMatch match;
        qsizetype from = 0;
        while ((match = placeholder.match(source, from)).hasMatch()) {
            source.replace(match.capturedStart(), match.capturedLength(), replacement);
            // The search goes on behind the inserted text, so a replacement is not searched again
            // and the loop moves forward each time.
            from = match.capturedStart() + replacement.size();
        }
        // An exact text match: the template must spell the assignment this way, spaces included,
        // or it stays as it is.
        if (shortAddresses)
            source.replace(QStringLiteral("$pbShortAddress = false;"), QStringLiteral("$pbShortAddress = true;"));
        text = source.toUtf8();
    }
    return withCrLf(text);
}

} // namespace server_templates
