// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers

// Prepares the demo: installs the server scripts into a folder of the local host through the
// program's own FTP installer, checks that they answer and take the password, and writes the
// server list of the demo's working folder with that one server, as the registration dialog
// would. Run by scripts/demo; every value comes from its command line.

#include "core/files/server_list.h"
#include "platform/prompts.h"
#include "registry/installer.h"
#include "server/client/script_client.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// The installer reports through prompts; here they go to the terminal.
class ConsolePrompts final : public prompts::Prompts
{
public:
    void message(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool ask(const prompts::Question& question) override
    {
        message(question.text);
        return false;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(const prompts::FileDialog&) override { return {}; }
    std::optional<QString> saveFile(const prompts::FileDialog&) override { return {}; }
    std::optional<QColor> chooseColor(const QColor&) override { return {}; }
};

int fail(const char* what)
{
    std::fprintf(stderr, "demo setup: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vomra"));
    QCoreApplication::setApplicationName(QStringLiteral("ltrvo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Installs and registers the Lintravo Pro demo server."));
    parser.addHelpOption();
    const QCommandLineOption work(
        QStringLiteral("work"), QStringLiteral("working folder of the program"), QStringLiteral("folder"));
    const QCommandLineOption name(
        QStringLiteral("name"), QStringLiteral("server name"), QStringLiteral("name"));
    const QCommandLineOption scriptUrl(
        QStringLiteral("script-url"), QStringLiteral("URL of the script folder"), QStringLiteral("url"));
    const QCommandLineOption password(
        QStringLiteral("password"), QStringLiteral("script password"), QStringLiteral("password"));
    const QCommandLineOption ftpHost(
        QStringLiteral("ftp-host"), QStringLiteral("FTP host, with :port"), QStringLiteral("host"));
    const QCommandLineOption ftpUser(
        QStringLiteral("ftp-user"), QStringLiteral("FTP user"), QStringLiteral("user"));
    const QCommandLineOption ftpPassword(QStringLiteral("ftp-password-file"),
        QStringLiteral("file holding the FTP password"), QStringLiteral("file"));
    const QCommandLineOption ftpPath(
        QStringLiteral("ftp-path"), QStringLiteral("FTP path of the script folder"), QStringLiteral("path"));
    parser.addOptions({ work, name, scriptUrl, password, ftpHost, ftpUser, ftpPassword, ftpPath });
    parser.process(app);
    for (const QCommandLineOption& option :
        { work, name, scriptUrl, password, ftpHost, ftpUser, ftpPassword, ftpPath }) {
        if (!parser.isSet(option))
            return fail(qPrintable(QStringLiteral("--%1 is missing").arg(option.names().constFirst())));
    }

    // The FTP password stays off the command line, where every user of the machine could read it.
    QFile passwordFile(parser.value(ftpPassword));
    if (!passwordFile.open(QIODevice::ReadOnly))
        return fail("cannot read the FTP password file");
    const QString ftpSecret = QString::fromUtf8(passwordFile.readAll()).trimmed();

    ServerEntry server;
    server.name = parser.value(name);
    server.scriptUrl = parser.value(scriptUrl);
    server.authPassword = parser.value(password);
    server.ftpHost = parser.value(ftpHost);
    server.ftpUser = parser.value(ftpUser);
    server.ftpPassword = ftpSecret;
    server.ftpPath = parser.value(ftpPath);

    // The port travels in the host box, as the registered server keeps it.
    const registry::InstallerSettings settings;

    const QString folder = QDir(parser.value(work)).absolutePath();
    if (!QDir().mkpath(QDir(folder).filePath(QStringLiteral("data"))))
        return fail("cannot make the working folder");

    ConsolePrompts prompts;
    try {
        const registry::InstallTarget target { server.ftpHost, server.ftpUser, server.ftpPassword,
            server.ftpPath, server.authPassword };
        if (!registry::installServerFiles(
                QDir(folder).filePath(QStringLiteral("tmp")), target, settings, prompts, {}))
            return fail("the installation failed");
    } catch (const registry::FolderError& error) {
        prompts.message(error.message());
        return fail("the installer's temporary folder failed");
    }

    ScriptClient client;
    if (!client.check_proc(server.scriptUrl))
        return fail("the installed scripts do not answer");
    if (!client.script_login(server.scriptUrl, server.authPassword))
        return fail("the installed scripts refuse the password");

    const files::SaveResult saved = files::saveServerList(folder, { server });
    if (!saved.ok()) {
        prompts.message(saved.error);
        return fail("cannot write the server list");
    }
    return 0;
}
