// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The data page as a user meets it: the program's windows wired as the program wires them
// (offscreen), a fresh working folder with its own settings, the prompts recorded, and a script
// folder of its own on the local test host registered as the only server.

#include "app/application_windows.h"
#include "core/files/server_entry.h"
#include "platform/recording_prompts.h"
#include "tests/sandbox/sandbox_env.h"
#include "tests/server/script_host.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/settable_clock.h"
#include "tests/support/window_controls.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace settings {
class SettingsStore;
}

namespace datapage_test {

inline const std::string kScriptPassword = "pw&1 +%";

// One row of LvKanri as a download leaves it, before the counts.
struct Row
{
    QString shortString;
    QString target;
    QString count = {};
    QString category = {};
    QString memo = {};
    QString timestamp = {};
};

using test_support::control;

class DataPageWindow final
{
public:
    enum class Servers
    {
        None, // an empty server list
        Site, // the site, installed, as the only server
    };

    DataPageWindow(const SandboxEnv& env, const char* sitePrefix, Servers servers = Servers::Site);
    // Registers the servers made from the site's entry instead; the site is installed all the same.
    using ServerList = std::function<std::vector<ServerEntry>(const ServerEntry& siteServer)>;
    DataPageWindow(const SandboxEnv& env, const char* sitePrefix, const ServerList& servers);
    ~DataPageWindow();

    TfrmMain& window() { return m_windows->frmMain(); }
    prompts::RecordingPrompts& prompts() { return m_prompts; }
    // The clock of every window; the machine's time until a test sets one.
    test_support::SettableClock& clock() { return m_clock; }
    script_test::Site& site() { return m_site; }
    QString workFolder() const { return m_work.path(); }
    // The site's entry; its FTP host names the test host's FTP port.
    ServerEntry siteServer() const;

    template<typename T> T* find(const char* name) { return control<T>(window(), name); }
    QTreeWidget& list() { return *find<QTreeWidget>("LvKanri"); }

    // Appends a row as the download builds it: caption = the site's script URL + short string.
    QTreeWidgetItem* addRow(const Row& row);
    // Shows the data page "短縮データ管理".
    void showDataPage();

    // A real shortening on the site (a logged-in post to shorten.php); true when it was stored.
    bool shortenOnSite(const std::string& target, const std::string& shortString);
    // A visitor following the short URL: one line in its access log. The status of the answer.
    long visit(const std::string& shortString);

    // Ticks or clears "「取得」「更新」をFTPモードで行う（推奨）".
    void useFtp(bool on);
    // Presses "取得▼" or "▲更新"; the handler has run to its end when this returns.
    void download();
    void upload();
    // The rows of LvKanri, each as its seven column texts.
    std::vector<QStringList> rows();
    // The column of people's visits beside "アクセス数", row by row.
    QStringList humanCounts();
    // Selects only the row at index.
    void select(int index);

    // The site's data list as it is now; lines for it, each ended by LF.
    std::string dataList() const;
    void writeDataList(const std::vector<std::string>& lines) const;
    // A log of that many visit lines for the short string.
    void writeLog(const std::string& shortString, int visits) const;

private:
    void open(const std::vector<ServerEntry>& servers);

    const SandboxEnv& m_env;
    QTemporaryDir m_work;
    prompts::RecordingPrompts m_prompts;
    test_support::SettableClock m_clock;
    script_test::Site m_site;
    std::unique_ptr<settings::SettingsStore> m_settings;
    std::unique_ptr<ApplicationWindows> m_windows;
};

// A data-list line of the six fields.
std::string line(const std::string& target, const std::string& shortString, const std::string& memo = {},
    const std::string& timestamp = "2010/05/09 07:03:00", const std::string& count = "0",
    const std::string& category = {});

// The data column "ftp" with a row for each transfer mode, FTP and HTTP.
void addTransferModes();

// Runs inside the modal dialog that the click opens, then closes it when still open. False when
// the click opened no such dialog.
bool withModal(QWidget& dialog, const std::function<void()>& click, const std::function<void()>& inside);

using test_support::runIsolated;

} // namespace datapage_test
