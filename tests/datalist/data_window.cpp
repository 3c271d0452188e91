// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/datalist/data_window.h"

#include "core/files/server_list.h"
#include "core/settings/settings_store.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>

#include <atomic>

namespace datalist_test {

namespace {

// Puts the data page together by hand on a main window and drives it against a script site of its
// own. The constructor installs the site and writes the server list, then makes settings, client,
// window, editor and page in that order, because later parts take pointers or references to
// earlier ones. After that the methods click the page's buttons, read the list widget, or work on
// the site's files directly. The counter keeps site names apart even for one prefix.
std::string uniqueSiteName(const char* prefix)
{
    static std::atomic<int> counter { 0 };
    return std::string(prefix) + "-" + std::to_string(++counter);
}

} // namespace

std::string line(const std::string& target, const std::string& shortString, const std::string& memo,
    const std::string& timestamp, const std::string& count, const std::string& category)
{
    return target + "\t" + shortString + "\t" + memo + "\t" + timestamp + "\t" + count + "\t" + category;
}

DataWindow::DataWindow(const SandboxEnv& env, const char* sitePrefix, const ServerList& servers)
    : m_env(env)
    , m_site(env, uniqueSiteName(sitePrefix))
{
    m_site.install(kScriptPassword);
    // Without a callback the site itself is the only server. A callback may also return an empty
    // list, and then no file is written.
    const std::vector<ServerEntry> entries = servers ? servers(siteServer()) : std::vector { siteServer() };
    if (!entries.empty() && !files::saveServerList(m_work.path(), entries).ok())
        qFatal("cannot write the server list");
    // An INI file in the working folder, so a test neither reads nor changes the settings of the
    // user who runs it.
    m_settings = std::make_unique<settings::SettingsStore>(std::make_unique<QSettings>(
        QDir(m_work.path()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    net::HttpSettings http = ScriptClient::scriptSettings();
    http.readTimeout = std::chrono::seconds(10);
    m_client = std::make_unique<ScriptClient>(http);
    // The window gets bare pointers to the prompts and the settings, so both must outlive it.
    m_window = std::make_unique<TfrmMain>(MainWindowContext { m_work.path(), &m_prompts, m_settings.get() });
    m_editor = new TfrmSub2(m_window.get());
    m_page = new DataPage(*m_window, *m_client, *m_editor);
    // The entry from siteServer() names the host without a port, so the test host's FTP port is
    // given to the page here.
    m_page->setFtpSettings({ m_env.ftpPort, std::chrono::seconds(10) });
    m_window->show();
}

DataWindow::~DataWindow()
{
    // The window goes before the client that its page uses.
    m_window.reset();
}

ServerEntry DataWindow::siteServer() const
{
    return { QStringLiteral("テスト鯖"), QString::fromStdString(m_site.url()),
        QString::fromStdString(kScriptPassword), QStringLiteral("127.0.0.1"),
        QString::fromStdString(m_env.ftpUser), QString::fromStdString(m_env.ftpPassword),
        QStringLiteral("/public_html/") + QString::fromStdString(m_site.name()) + QStringLiteral("/") };
}

void DataWindow::useFtp(bool on)
{
    find<QCheckBox>("chkUseFTP")->setChecked(on);
}

void DataWindow::download()
{
    QTest::mouseClick(find<QAbstractButton>("bDL"), Qt::LeftButton);
}

void DataWindow::upload()
{
    QTest::mouseClick(find<QAbstractButton>("bUL"), Qt::LeftButton);
}

std::vector<QStringList> DataWindow::rows() const
{
    // The texts are copied out column by column, so the result stays as it was when a later
    // download changes the list.
    std::vector<QStringList> result;
    const auto* list = find<QTreeWidget>("LvKanri");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList texts;
        for (int column = 0; column < list->columnCount(); ++column)
            texts << list->topLevelItem(i)->text(column);
        result.push_back(texts);
    }
    return result;
}

void DataWindow::select(int index)
{
    auto* list = find<QTreeWidget>("LvKanri");
    list->clearSelection();
    // index must name an existing row: topLevelItem() returns null outside the list, and the call
    // would go through that pointer.
    list->topLevelItem(index)->setSelected(true);
}

std::string DataWindow::dataList() const
{
    return m_site.exists("datalist.php") ? m_site.read("datalist.php") : std::string();
}

void DataWindow::writeDataList(const std::vector<std::string>& lines) const
{
    std::string text;
    for (const std::string& each : lines)
        text += each + "\n";
    m_site.write("datalist.php", text);
}

void DataWindow::writeLog(const std::string& shortString, int visits) const
{
    std::string text;
    // The time stamps repeat after ten visits, from 07:03:00 to 07:03:09; with zero visits the log
    // is written empty.
    for (int i = 0; i < visits; ++i)
        text
            += "2010/05/09 07:03:0" + std::to_string(i % 10) + "\t/" + shortString + "\t\tagent\t127.0.0.1\n";
    m_site.write("log/" + shortString + "/log.php", text);
}

long DataWindow::visit(const std::string& shortString) const
{
    // A new client for each visit, with no login, as for a stranger following the link.
    script_test::HttpClient visitor;
    return visitor.get(m_site.url() + shortString).status;
}

} // namespace datalist_test
