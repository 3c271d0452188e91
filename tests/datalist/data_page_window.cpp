// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#include "tests/datalist/data_page_window.h"

#include "core/files/server_list.h"
#include "core/main_window/tabs/data_tab.h"
#include "core/main_window/tabs/kanri_model.h"
#include "core/settings/settings_store.h"
#include "core/shared/kanri_columns.h"
#include "tests/sandbox/sandbox_user_trust.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <atomic>

namespace datapage_test {

namespace {

// Runs the program's data page against a script site installed for one test. Construction installs
// the site, settles the host trust and the server list, and only then opens the program; from
// there the tests act through button clicks and read back either the list model or the files on
// the site. Site and program live in one object, and the destructor closes the program before
// either is destroyed. The counter is shared by all prefixes, so two calls give names such as
// "reset-1" and "backup-2".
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
    // The entry is made in the body because siteServer() reads m_site. With None, open() gets an
    // empty vector and writes no server list.
    open(servers == Servers::Site ? std::vector { siteServer() } : std::vector<ServerEntry> {});
}

DataPageWindow::DataPageWindow(const SandboxEnv& env, const char* sitePrefix, const ServerList& servers)
    : m_env(env)
    , m_site(env, uniqueName(sitePrefix))
{
    m_site.install(kScriptPassword);
    // The callback gets the finished entry and may return it changed, several times over or not at
    // all. It must hold a callable, since calling an empty std::function throws.
    open(servers(siteServer()));
}

void DataPageWindow::open(const std::vector<ServerEntry>& servers)
{
    // qFatal ends the process, so no test goes on with half a set-up. Trust and list are settled
    // before m_program.open(), so the windows start on a folder that already holds them.
    if (!trustSandboxForThisUser(m_env))
        qFatal("the test host's SFTP host key is missing");
    if (!servers.empty() && !files::saveServerList(m_program.workFolder(), servers).ok())
        qFatal("cannot write the server list");
    m_program.open();
    if (!m_program.showActive())
        qWarning("the main window did not become active");
}

DataPageWindow::~DataPageWindow()
{
    m_program.close();
}

ServerEntry DataPageWindow::siteServer() const
{
    // Over the transport of this run (the test runs once per transport).
    const net::FtpTransport transport = transportOfRun();
    // The port follows the transport of the run, so it is part of the host text. The path ends in
    // a slash: site "reset-1" gives "/public_html/reset-1/".
    ServerEntry server { QStringLiteral("テスト鯖"), QString::fromStdString(m_site.url()),
        QString::fromStdString(kScriptPassword),
        QStringLiteral("127.0.0.1:%1").arg(sandboxPort(m_env, transport)),
        QString::fromStdString(m_env.ftpUser), QString::fromStdString(m_env.ftpPassword),
        QStringLiteral("/public_html/") + QString::fromStdString(m_site.name()) + QStringLiteral("/") };
    server.transport = transport;
    return server;
}

datalist::KanriModel& DataPageWindow::model()
{
    return window().dataTab().kanri();
}

int DataPageWindow::addRow(const Row& row)
{
    datalist::KanriRow added;
    // The list's column order: short URL, target, count, category, memo, timestamp and the link
    // check's mark, empty here. The lines of the data list use another order, see line().
    added.texts = { QString::fromStdString(m_site.url()) + row.shortString, row.target, row.count,
        row.category, row.memo, row.timestamp, QString() };
    model().appendRow(std::move(added));
    return model().count() - 1;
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
    // A 200 alone does not prove that the entry was stored, so the log of the short string must
    // exist as well. Pass a short string not used before on this site, since an older log would
    // satisfy this check too.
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
    const datalist::KanriModel& shown = model();
    for (int i = 0; i < shown.count(); ++i)
        counts << shown.text(i, datalist::kHumanCountColumn);
    return counts;
}

std::vector<QStringList> DataPageWindow::rows()
{
    std::vector<QStringList> result;
    for (const datalist::KanriRow& row : model().rows())
        result.emplace_back(row.texts.begin(), row.texts.end());
    return result;
}

void DataPageWindow::select(int index)
{
    list().clearSelection();
    selectAlso(index);
}

void DataPageWindow::selectAlso(int index)
{
    // Rows widens the selection to the whole row. Without it only column 0 would be selected, and
    // selectedRows() reports a row only when all its columns are.
    list().selectionModel()->select(
        model().index(index, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QList<int> DataPageWindow::selectedRows()
{
    QList<int> rows;
    for (const QModelIndex& index : list().selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no order for its rows, so they are sorted to give display
    // order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string DataPageWindow::dataList() const
{
    // A missing file reads as an empty string; a test that must tell the two apart asks
    // site().exists().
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
    // The last digit of the seconds runs from 0 to 9 and starts over, so visits 1 and 11 carry the
    // same time. Zero visits write an empty log.
    for (int i = 0; i < visits; ++i)
        text
            += "2010/05/09 07:03:0" + std::to_string(i % 10) + "\t/" + shortString + "\t\tagent\t127.0.0.1\n";
    m_site.write("log/" + shortString + "/log.php", text);
}

std::string line(const std::string& target, const std::string& shortString, const std::string& memo,
    const std::string& timestamp, const std::string& count, const std::string& category)
{
    // Six fields joined by five tabs, without a line end, which writeDataList() adds. A tab inside
    // a value would shift the fields after it.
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
    // The click blocks in the dialog's own event loop, and this timer fires inside that loop. The
    // dialog must be hidden beforehand, or the first tick would take it for opened.
    QObject::connect(&watch, &QTimer::timeout, &dialog, [&] {
        if (!dialog.isVisible())
            return;
        // Stopped before inside() runs, because a callback that processes events would otherwise
        // be entered again at the next tick.
        watch.stop();
        opened = true;
        inside();
        if (dialog.isVisible())
            dialog.close();
    });
    watch.start();
    // When no dialog shows before the click returns, opened stays false, and the timer ends with
    // this function, so no late tick can reach the captured locals.
    click();
    return opened;
}

} // namespace datapage_test
