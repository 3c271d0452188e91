// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The shortening page as a user meets it: the program's windows (offscreen) in a fresh working
// folder with its own settings, the prompts recorded, and a script folder of its own on the
// local test host.

#include "core/files/server_entry.h"
#include "core/main_window/tfrm_main.h"
#include "platform/recording_prompts.h"
#include "shortening/tfrm_douji.h"
#include "shortening/tfrm_pic.h"
#include "tests/sandbox/sandbox_env.h"
#include "tests/server/script_host.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/program_windows.h"
#include "tests/support/window_controls.h"

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shortening_test {

inline const std::string kScriptPassword = "pw&1 +%";

// Each call gives a new name, so tests and their rows never share a script folder.
std::string uniqueSiteName(const char* prefix);

using test_support::control;

class ShorteningWindow final
{
public:
    enum class Servers
    {
        None, // an empty server list
        Site, // one server: the script folder, installed
    };

    // The site folder is made (and removed again) either way; with Servers::Site its scripts are
    // installed for kScriptPassword and it is registered as the only server.
    ShorteningWindow(const SandboxEnv& env, const char* sitePrefix, Servers servers = Servers::Site);
    // Registers the servers made from the site's entry instead; the site is installed all the same.
    using ServerList = std::function<std::vector<ServerEntry>(const ServerEntry& siteServer)>;
    ShorteningWindow(const SandboxEnv& env, const char* sitePrefix, const ServerList& servers);
    ~ShorteningWindow();

    TfrmMain& window() { return m_program.window(); }
    TfrmPIC& pic() { return m_program.windows().frmPIC(); }
    TfrmDouji& douji() { return m_program.windows().frmDouji(); }
    prompts::RecordingPrompts& prompts() { return m_program.prompts(); }
    script_test::Site& site() { return m_site; }
    const SandboxEnv& env() const { return m_env; }
    QString workFolder() const { return m_program.workFolder(); }

    // The server entry of the site, as registered by default.
    ServerEntry siteServer() const;
    // Its FTP path: "/public_html/<site>/".
    QString ftpPath() const;

    template<typename T> T* find(const char* name) const { return m_program.find<T>(name); }

    // Types into the boxes and presses "短縮".
    void shorten(const QString& orgUrl, const QString& tinyString = {}, const QString& memo = {});

    // Lines of the site's access log of Apache and its data list, to see that nothing reached it.
    std::vector<std::string> accessLogLinesOfSite() const;
    std::optional<std::string> dataList() const;

private:
    void open(const std::vector<ServerEntry>& servers);

    const SandboxEnv& m_env;
    script_test::Site m_site;
    test_support::ProgramWindows m_program;
};

// Lines of the data list as the server stored them, each split at its tabs.
std::vector<std::vector<std::string>> dataListRows(const std::string& dataList);

// Presses the main window's button, runs inside the modal dialog it opens, then closes the
// dialog when still open. False when the button did not open the dialog.
bool withModalDialog(
    ShorteningWindow& w, QDialog& dialog, const char* button, const std::function<void()>& inside);
// The same for the image dialog opened by "画像挿入".
bool withPicDialog(ShorteningWindow& w, const std::function<void(TfrmPIC&)>& inside);

using test_support::runIsolated;

} // namespace shortening_test
