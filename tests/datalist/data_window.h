// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The data page as a user meets it: the real main window (offscreen) in a fresh working folder
// with its own settings, the data page and the entry editor attached to it, the prompts recorded,
// and a script folder of its own on the local test host, installed and registered.

#include "core/files/server_entry.h"
#include "core/main_window/tfrm_main.h"
#include "datalist/data_page.h"
#include "datalist/tfrm_sub2.h"
#include "platform/recording_prompts.h"
#include "server/client/script_client.h"
#include "tests/sandbox/sandbox_env.h"
#include "tests/server/script_host.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/window_controls.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace settings {
class SettingsStore;
}

namespace datalist_test {

inline const std::string kScriptPassword = "pw&1 +%";

using test_support::control;

class DataWindow final
{
public:
    // Registers the servers made from the site's entry; by default the site alone.
    using ServerList = std::function<std::vector<ServerEntry>(const ServerEntry& siteServer)>;
    DataWindow(const SandboxEnv& env, const char* sitePrefix, const ServerList& servers = {});
    ~DataWindow();

    TfrmMain& window() { return *m_window; }
    DataPage& page() { return *m_page; }
    TfrmSub2& editor() { return *m_editor; }
    ScriptClient& client() { return *m_client; }
    prompts::RecordingPrompts& prompts() { return m_prompts; }
    script_test::Site& site() { return m_site; }
    const SandboxEnv& env() const { return m_env; }
    QString workFolder() const { return m_work.path(); }

    ServerEntry siteServer() const;
    template<typename T> T* find(const char* name) const { return control<T>(*m_window, name); }

    // Ticks or clears "「取得」「更新」をFTPモードで行う（推奨）".
    void useFtp(bool on);
    // Presses "取得▼" or "▲更新" (the handler runs to its end before this returns).
    void download();
    void upload();

    // The rows of LvKanri, each as its seven column texts.
    std::vector<QStringList> rows() const;
    // Selects only the row at index.
    void select(int index);

    // The site's data list as it is now, and lines for it (each ended by LF).
    std::string dataList() const;
    void writeDataList(const std::vector<std::string>& lines) const;
    // A log of that many visit lines for the short string.
    void writeLog(const std::string& shortString, int visits) const;
    // Visits the short URL through the server's redirect; the status of the answer.
    long visit(const std::string& shortString) const;

private:
    const SandboxEnv& m_env;
    QTemporaryDir m_work;
    prompts::RecordingPrompts m_prompts;
    script_test::Site m_site;
    std::unique_ptr<settings::SettingsStore> m_settings;
    std::unique_ptr<ScriptClient> m_client;
    std::unique_ptr<TfrmMain> m_window;
    TfrmSub2* m_editor = nullptr;
    DataPage* m_page = nullptr;
};

// A data-list line of the six fields.
std::string line(const std::string& target, const std::string& shortString, const std::string& memo = {},
    const std::string& timestamp = "2010/05/09 07:03:00", const std::string& count = "0",
    const std::string& category = {});

using test_support::runIsolated;

} // namespace datalist_test
