// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include <QObject>

#include <optional>
#include <string>

class ScriptClient;
class TfrmMain;

// The button "CSV連続短縮" of the main window: up to ten URLs of a CSV file shortened on the
// selected server, the file written back with each row's short URL. Attaches itself to the
// window's button; the window and the script client outlive it.
class CsvBatchPage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CsvBatchPage)

public:
    // client is the main window's script client, shared with every other server operation.
    CsvBatchPage(TfrmMain& window, ScriptClient& client);
    ~CsvBatchPage() override;

public slots:
    void bCSVClick();

private:
    // Steps 2 on of the click; the click enables bCSV again however it ends.
    void runBatch();
    // The chosen file's output lines, or nullopt when the file could not be read.
    std::optional<std::string> shortenFile(const QString& path, const QString& scriptUrl);
    void showProgress(int row, int rows);

    TfrmMain& m_window;
    ScriptClient& IdHTTP1;
};
