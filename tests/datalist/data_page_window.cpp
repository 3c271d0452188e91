// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/datalist/data_page_window.h"

#include "core/files/server_list.h"
#include "core/settings/settings_store.h"
#include "datalist/rules/kanri_columns.h"
#include "tests/sandbox/sandbox_user_trust.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <atomic>

namespace datapage_test {

namespace {

std::string uniqueName(const char* prefix)
{
    static std::atomic<int> counter { 0 };
    return std::string(prefix) + "-" + std::to_string(++counter);
}

} // namespace

DataPageWindow::DataPageWindow(const SandboxEnv& env, const char* sitePrefix, Servers servers)
    : m_env(env)
    , m_site(env, uniqueName(sitePrefix))
{
    m_site.install(kScriptPassword);
    open(servers == Servers::Site ? std::vector { siteServer() } : std::vector<ServerEntry> {});
}

DataPageWindow::DataPageWindow(const SandboxEnv& env, const char* sitePrefix, const ServerList& servers)
    : m_env(env)
    , m_site(env, uniqueName(sitePrefix))
{
    m_site.install(kScriptPassword);
    open(servers(siteServer()));
}

void DataPageWindow::open(const std::vector<ServerEntry>& servers)
{
    if (!trustSandboxForThisUser(m_env))
        qFatal("the test host's SFTP host key is missing");
    if (!servers.empty() && !files::saveServerList(m_work.path(), servers).ok())
        qFatal("cannot write the server list");
    m_settings = std::make_unique<settings::SettingsStore>(std::make_unique<QSettings>(
        QDir(m_work.path()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    m_windows = std::make_unique<ApplicationWindows>(
        MainWindowContext { m_work.path(), &m_prompts, m_settings.get(), &m_clock });
    window().show();
    window().activateWindow();
    if (!QTest::qWaitForWindowActive(&window()))
        qWarning("the main window did not become active");
}

DataPageWindow::~DataPageWindow()
{
    m_windows.reset();
}

ServerEntry DataPageWindow::siteServer() const
{
    // Over the transport of this run (the test runs once per transport).
    const net::FtpTransport transport = transportOfRun();
    ServerEntry server { QStringLiteral("テスト鯖"), QString::fromStdString(m_site.url()),
        QString::fromStdString(kScriptPassword),
        QStringLiteral("127.0.0.1:%1").arg(sandboxPort(m_env, transport)),
        QString::fromStdString(m_env.ftpUser), QString::fromStdString(m_env.ftpPassword),
        QStringLiteral("/public_html/") + QString::fromStdString(m_site.name()) + QStringLiteral("/") };
    server.transport = transport;
    return server;
}

QTreeWidgetItem* DataPageWindow::addRow(const Row& row)
{
    auto* item = new QTreeWidgetItem(QStringList({ QString::fromStdString(m_site.url()) + row.shortString,
        row.target, row.count, row.category, row.memo, row.timestamp, QString() }));
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    list().addTopLevelItem(item);
    return item;
}

void DataPageWindow::showDataPage()
{
    find<QTabWidget>("PageControl1")->setCurrentIndex(0);
    find<QTabWidget>("PageControl2")->setCurrentIndex(1);
}

bool DataPageWindow::shortenOnSite(const std::string& target, const std::string& shortString)
{
    script_test::HttpClient client;
    if (!script_test::login(client, m_site.url(), kScriptPassword))
        return false;
    client.setReferer(m_site.url() + "shorten.php");
    const script_test::Response answer = client.post(m_site.url() + "shorten.php",
        { { "orgurl", target }, { "tinystring", shortString }, { "cate", "" }, { "memo", "" } });
    return answer.status == 200 && m_site.exists("log/" + shortString + "/log.php");
}

long DataPageWindow::visit(const std::string& shortString)
{
    script_test::HttpClient visitor;
    return visitor.get(m_site.url() + shortString).status;
}

void DataPageWindow::useFtp(bool on)
{
    find<QCheckBox>("chkUseFTP")->setChecked(on);
}

void DataPageWindow::download()
{
    QTest::mouseClick(find<QAbstractButton>("bDL"), Qt::LeftButton);
}

void DataPageWindow::upload()
{
    QTest::mouseClick(find<QAbstractButton>("bUL"), Qt::LeftButton);
}

QStringList DataPageWindow::humanCounts()
{
    QStringList counts;
    const QTreeWidget& view = list();
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        counts << view.topLevelItem(i)->text(datalist::kHumanCountColumn);
    return counts;
}

std::vector<QStringList> DataPageWindow::rows()
{
    std::vector<QStringList> result;
    const QTreeWidget& view = list();
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        QStringList texts;
        // The columns of the list's lines; people's visits are read apart (humanCounts).
        for (int column = 0; column < std::min(view.columnCount(), int { datalist::kKanriColumnCount }); ++column)
            texts << view.topLevelItem(i)->text(column);
        result.push_back(texts);
    }
    return result;
}

void DataPageWindow::select(int index)
{
    list().clearSelection();
    list().topLevelItem(index)->setSelected(true);
}

std::string DataPageWindow::dataList() const
{
    return m_site.exists("datalist.php") ? m_site.read("datalist.php") : std::string();
}

void DataPageWindow::writeDataList(const std::vector<std::string>& lines) const
{
    std::string text;
    for (const std::string& each : lines)
        text += each + "\n";
    m_site.write("datalist.php", text);
}

void DataPageWindow::writeLog(const std::string& shortString, int visits) const
{
    std::string text;
    for (int i = 0; i < visits; ++i)
        text
            += "2010/05/09 07:03:0" + std::to_string(i % 10) + "\t/" + shortString + "\t\tagent\t127.0.0.1\n";
    m_site.write("log/" + shortString + "/log.php", text);
}

std::string line(const std::string& target, const std::string& shortString, const std::string& memo,
    const std::string& timestamp, const std::string& count, const std::string& category)
{
    return target + "\t" + shortString + "\t" + memo + "\t" + timestamp + "\t" + count + "\t" + category;
}

void addTransferModes()
{
    QTest::addColumn<bool>("ftp");
    QTest::newRow("FTP") << true;
    QTest::newRow("HTTP") << false;
}

bool withModal(QWidget& dialog, const std::function<void()>& click, const std::function<void()>& inside)
{
    // The click may wait for the server before the dialog opens: look until it shows.
    bool opened = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
        if (!dialog.isVisible())
            return;
        watch.stop();
        opened = true;
        inside();
        if (dialog.isVisible())
            dialog.close();
    });
    watch.start();
    click();
    return opened;
}

} // namespace datapage_test
