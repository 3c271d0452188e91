// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "registry/server_rules.h"

#include "core/files/server_list.h"
#include "platform/text_trim.h"
#include "registry/messages.h"

namespace registry {

// Holds the decisions behind the server page and the registration dialog as functions without
// widgets or state of their own. Typed input is first checked by registrationRefusal, then turned
// into a stored entry by entryToStore, and both use the same trimming and URL form, so what was
// compared is what gets stored. For an edit, keepUnreadPasswords then carries over what the boxes
// could not show.
QString blankTrimmed(const QString& text)
{
    return text::trimmedWhere(text, [](QChar c) { return c == u' ' || c == u'\u3000'; });
}

int positionAfterMove(int index, int count, RowMove move)
{
    // Places are counted with the row still in the list, so index + 1 would be no move at all and
    // down needs index + 2. With 3 rows, row 0 down gives 2, then 1 after the shift; row 0 up
    // gives -1, so 3, then 2.
    int insertAt = move == RowMove::Up ? index - 1 : index + 2;
    if (insertAt < 0 || insertAt > count)
        insertAt = count;
    // Taking the row out shifts everything after it one place up.
    return insertAt > index ? insertAt - 1 : insertAt;
}

std::optional<std::string> exportBytes(const std::vector<ServerEntry>& entries, files::SaveResult* error)
{
    std::string bytes;
    for (const ServerEntry& entry : entries) {
        const std::optional<std::string> line = files::serverLine(entry, false, error);
        // One failing entry drops the lines built so far, so a partial list is never returned.
        if (!line)
            return std::nullopt;
        bytes += *line;
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<Refusal> registrationRefusal(
    const RegistrationInput& input, const std::vector<ServerEntry>& rows, int editedRow)
{
    // Trimmed once here, since the duplicate check below compares this same form.
    const QString name = blankTrimmed(input.name);
    if (name.isEmpty())
        return Refusal { msg::nameMissing.toString(), InputBox::Name };
    if (!input.url.contains(u"http"))
        return Refusal { msg::urlMissing.toString(), InputBox::Url };
    if (text::plainTrimmed(input.authPassword).isEmpty())
        return Refusal { msg::authPasswordMissing.toString(), InputBox::AuthPassword };

    if (input.autoInstall) {
        // The texts are references into input, so nothing is copied. The order of the entries
        // decides which empty box is reported first.
        const struct
        {
            const QString& text;
            InputBox box;
            QStringView message;
        } ftpBoxes[] = {
            { input.ftpHost, InputBox::FtpHost, msg::ftpHostMissing },
            { input.ftpUser, InputBox::FtpUser, msg::ftpUserMissing },
            { input.ftpPassword, InputBox::FtpPassword, msg::ftpPasswordMissing },
            { input.ftpPath, InputBox::FtpPath, msg::ftpPathMissing },
        };
        for (const auto& box : ftpBoxes) {
            if (text::plainTrimmed(box.text).isEmpty())
                return Refusal { box.message.toString(), box.box };
        }
    }

    // An edited row is skipped so that it does not clash with itself; -1 matches no row, so a new
    // server is compared with all of them.
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        if (row != editedRow && blankTrimmed(rows[static_cast<std::size_t>(row)].name) == name)
            return Refusal { msg::nameInUse(name), std::nullopt };
    }
    // Both sides are normalised, so a URL typed with "index.php" at its end clashes with a stored
    // one that ends at the folder.
    const QString url = scriptUrlOf(input.url);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        if (row != editedRow && scriptUrlOf(rows[static_cast<std::size_t>(row)].scriptUrl) == url)
            return Refusal { msg::urlInUse(url), std::nullopt };
    }
    return std::nullopt;
}

QString scriptUrlOf(const QString& typed)
{
    QString url = text::plainTrimmed(typed);
    // Must come before the "/" is added: "x/index.php" becomes "x/", whereas adding first would
    // leave "x//".
    url.remove(QStringLiteral("index.php"));
    if (!url.endsWith(u'/'))
        url += u'/';
    return url;
}

QString urlToCheck(const RegistrationInput& input)
{
    return scriptUrlOf(input.url);
}

ServerEntry entryToStore(const RegistrationInput& input)
{
    // The values are matched to the members by position, and all seven are strings, so a swapped
    // pair would still compile.
    ServerEntry entry { blankTrimmed(input.name), scriptUrlOf(input.url),
        text::plainTrimmed(input.authPassword), text::plainTrimmed(input.ftpHost),
        text::plainTrimmed(input.ftpUser), text::plainTrimmed(input.ftpPassword),
        text::plainTrimmed(input.ftpPath) };
    entry.transport = input.transport;
    entry.shortAddresses = input.shortAddresses;
    return entry;
}

ServerEntry keepUnreadPasswords(ServerEntry stored, const ServerEntry& edited)
{
    // Each password is decided on its own, so typing one does not discard the sealed text of the
    // other.
    if (stored.authPassword.isEmpty())
        stored.sealedAuthPassword = edited.sealedAuthPassword;
    if (stored.ftpPassword.isEmpty())
        stored.sealedFtpPassword = edited.sealedFtpPassword;
    return stored;
}

QString installFolder(const QString& ftpPath)
{
    QString folder = text::plainTrimmed(ftpPath);
    // A blank path becomes "/"; registrationRefusal turns one away when auto-install is ticked.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString httpsVariant(const QString& scriptUrl)
{
    const QString url = text::plainTrimmed(scriptUrl);
    if (!url.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
        return {};
    return QStringLiteral("https://") + url.mid(7);
}

} // namespace registry
