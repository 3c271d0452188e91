// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/shortening/shortening_window.h"

#include "core/files/server_list.h"
#include "tests/sandbox/sandbox_user_trust.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>

#include <atomic>

namespace shortening_test {

// Runs the program's main window against a shortening site installed in the test sandbox. Both
// constructors install the site under a fresh name, then open() saves the server list and sets up
// host trust before the program starts. Tests work the window's own widgets and read the outcome
// from the site's log and data file. The dialog helpers act from inside a click that blocks.
std::string uniqueSiteName(const char* prefix)
{
    // Shared by all windows of the process, giving pic-1, pic-2 and so on; another process starts
    // at 1 again.
    static std::atomic<int> counter { 0 };
    return std::string(prefix) + "-" + std::to_string(++counter);
}

ShorteningWindow::ShorteningWindow(const SandboxEnv& env, const char* sitePrefix, Servers servers)
    : m_env(env)
    , m_site(env, uniqueSiteName(sitePrefix))
{
    m_site.install(kScriptPassword);
    std::vector<ServerEntry> entries;
    if (servers == Servers::Site)
        entries.push_back(siteServer());
    open(entries);
}

ShorteningWindow::ShorteningWindow(const SandboxEnv& env, const char* sitePrefix, const ServerList& servers)
    : m_env(env)
    , m_site(env, uniqueSiteName(sitePrefix))
{
    m_site.install(kScriptPassword);
    // Hands the test a ready entry for the installed site, which it can change, repeat or leave
    // out.
    open(servers(siteServer()));
}

ShorteningWindow::~ShorteningWindow() = default;

void ShorteningWindow::open(const std::vector<ServerEntry>& servers)
{
    // An empty list is not written at all. A failed write ends the whole test process, since
    // qFatal aborts.
    if (!servers.empty() && !files::saveServerList(m_program.workFolder(), servers).ok())
        qFatal("cannot write the server list");
    if (!trustSandboxForThisUser(m_env))
        qFatal("the test host's SFTP host key is missing");
    WindowSettings settings;
    settings.scripts.readTimeout = std::chrono::seconds(10);
    settings.pictureFtp = net::FtpOptions { sandboxPort(m_env, transportOfRun()), std::chrono::seconds(10) };
    m_program.open(settings);
    if (!m_program.showActive())
        qWarning("the main window did not become active");
}

ServerEntry ShorteningWindow::siteServer() const
{
    // Filled by position from neighbouring strings, so a changed field order could still compile.
    ServerEntry server { QStringLiteral("テスト鯖"), QString::fromStdString(m_site.url()),
        QString::fromStdString(kScriptPassword), QStringLiteral("127.0.0.1"),
        QString::fromStdString(m_env.ftpUser), QString::fromStdString(m_env.ftpPassword), ftpPath() };
    // Over the transport of this run (the picture test runs once per transport).
    server.transport = transportOfRun();
    return server;
}

QString ShorteningWindow::ftpPath() const
{
    return QStringLiteral("/public_html/") + QString::fromStdString(m_site.name()) + QStringLiteral("/");
}

void ShorteningWindow::shorten(const QString& orgUrl, const QString& tinyString, const QString& memo)
{
    find<QLineEdit>("eOrgURL")->setText(orgUrl);
    find<QLineEdit>("eTinyString")->setText(tinyString);
    find<QLineEdit>("eBiko")->setText(memo);
    // The click is delivered synchronously, so its handler has run when this returns.
    QTest::mouseClick(find<QAbstractButton>("bShortn"), Qt::LeftButton);
}

std::vector<std::string> ShorteningWindow::accessLogLinesOfSite() const
{
    return m_site.webAccessLog();
}

std::optional<std::string> ShorteningWindow::dataList() const
{
    // No value means the file is absent, which differs from an empty file.
    if (!m_site.exists("datalist.php"))
        return std::nullopt;
    return m_site.read("datalist.php");
}

std::vector<std::vector<std::string>> dataListRows(const std::string& dataList)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : script_test::splitLines(dataList)) {
        // The guard line that keeps the file from being read over the web has no tab.
        if (line.find('\t') != std::string::npos)
            rows.push_back(script_test::splitFields(line));
    }
    return rows;
}

bool withModalDialog(
    ShorteningWindow& w, QDialog& dialog, const char* button, const std::function<void()>& inside)
{
    bool opened = false;
    // Queued before the click, because the click does not return while a modal dialog runs its own
    // event loop. That loop fires the timer.
    QTimer::singleShot(0, &dialog, [&] {
        opened = dialog.isVisible();
        if (opened)
            inside();
        // If inside left the dialog open, it must be closed here, or the click would not return.
        if (dialog.isVisible())
            dialog.reject();
    });
    QTest::mouseClick(w.find<QAbstractButton>(button), Qt::LeftButton);
    // The timer's lambda refers to locals of this function, so it has to run before they are gone.
    if (!opened)
        QTest::qWait(20); // lets the timer that found no dialog run now, not in the next test
    return opened;
}

bool withPicDialog(ShorteningWindow& w, const std::function<void(TfrmPIC&)>& inside)
{
    // The extra lambda gives inside the dialog as TfrmPIC, not as a plain QDialog.
    return withModalDialog(w, w.pic(), "SpeedButton10", [&] { inside(w.pic()); });
}

} // namespace shortening_test
