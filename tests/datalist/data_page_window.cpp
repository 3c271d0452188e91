// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/datalist/data_page_window.h"

#include "core/files/server_list.h"
#include "core/settings/settings_store.h"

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
    if (servers == Servers::Site && !files::saveServerList(m_work.path(), { siteServer() }).ok())
        qFatal("cannot write the server list");
    m_settings = std::make_unique<settings::SettingsStore>(std::make_unique<QSettings>(
        QDir(m_work.path()).filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    m_windows = std::make_unique<ApplicationWindows>(
        MainWindowContext { m_work.path(), &m_prompts, m_settings.get() });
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
    return { QStringLiteral("テスト鯖"), QString::fromStdString(m_site.url()),
        QString::fromStdString(kScriptPassword), QStringLiteral("127.0.0.1"),
        QString::fromStdString(m_env.ftpUser), QString::fromStdString(m_env.ftpPassword),
        QStringLiteral("/public_html/") + QString::fromStdString(m_site.name()) + QStringLiteral("/") };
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

void DataPageWindow::visit(const std::string& shortString)
{
    script_test::HttpClient visitor;
    visitor.get(m_site.url() + shortString);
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
