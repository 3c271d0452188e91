// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

// The program's windows (offscreen) in a fresh working folder with one registered server that
// is never asked anything, the data page shown and its list filled by the test, as a download
// fills it.

#include "app/application_windows.h"
#include "core/main_window/tabs/kanri_model.h"
#include "platform/recording_prompts.h"
#include "tests/support/isolated_gui_main.h"
#include "tests/support/program_windows.h"
#include "tests/support/window_controls.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeView>

namespace list_test {

struct Row
{
    QString shortString;
    QString count = {};
    QString memo = {};
    QString target = {}; // empty: "http://t.example/" + short string
};

class ListWindow
{
public:
    ListWindow();
    ~ListWindow();

    TfrmMain& window() { return m_program.window(); }

    template<typename T> T* find(const char* name) { return test_support::control<T>(window(), name); }

    // Fills the list as a download does: the server's order.
    void download(const QList<Row>& rows);
    QStringList column(int c) const;
    void clickHeader(int column);
    void select(int row);
    // The one selected row, or a negative number for none or several.
    int current() const;
    void click(const char* button);

    test_support::ProgramWindows m_program;
    prompts::RecordingPrompts& m_prompts = m_program.prompts();
    QTreeView* list = nullptr;
    // The rows the list shows.
    datalist::KanriModel* rows = nullptr;
};

} // namespace list_test
