// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The data page as a user meets it: the program's windows wired as the program wires them
// (offscreen), a fresh working folder with its own settings, the prompts recorded, and a script
// folder of its own on the local test host registered as the only server.

#include "app/application_windows.h"
#include "core/files/server_entry.h"
#include "core/main_window/tabs/kanri_model.h"
#include "platform/recording_prompts.h"
#include "tests/sandbox/sandbox_env.h"
#include "tests/server/script_host.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/program_windows.h"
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

class QTreeView;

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

    TfrmMain& window() { return m_program.window(); }
    prompts::RecordingPrompts& prompts() { return m_program.prompts(); }
    // The clock of every window; the machine's time until a test sets one.
    test_support::SettableClock& clock() { return m_program.clock(); }
    script_test::Site& site() { return m_site; }
    QString workFolder() const { return m_program.workFolder(); }
    // The site's entry; its FTP host names the test host's FTP port.
    ServerEntry siteServer() const;

    template<typename T> T* find(const char* name) { return control<T>(window(), name); }
    QTreeView& list() { return *find<QTreeView>("LvKanri"); }
    // The rows LvKanri shows.
    datalist::KanriModel& model();

    // Appends a row as the download builds it: short URL = the site's script URL + short string.
    // Its position in the list.
    int addRow(const Row& row);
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
    // Adds the row at index to the selection, as a Ctrl+click does.
    void selectAlso(int index);
    // The selected rows, in display order.
    QList<int> selectedRows();

    // The site's data list as it is now; lines for it, each ended by LF.
    std::string dataList() const;
    void writeDataList(const std::vector<std::string>& lines) const;
    // A log of that many visit lines for the short string.
    void writeLog(const std::string& shortString, int visits) const;

private:
    void open(const std::vector<ServerEntry>& servers);

    const SandboxEnv& m_env;
    script_test::Site m_site;
    test_support::ProgramWindows m_program;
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
