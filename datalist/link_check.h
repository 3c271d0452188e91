// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "platform/bulk_get.h"

#include <QEventLoop>
#include <QObject>

#include <array>
#include <memory>
#include <vector>

class ListTools;
class QPushButton;
class QTreeView;
class TfrmMain;

namespace datalist {
class KanriModel;
}

// The link check of the data page: requests every target URL of LvKanri, many at once, and marks
// the rows whose target cannot be fetched. The window takes input meanwhile, so "停止" ends the
// check within a moment; the list is kept still (its controls disabled), and a change to it
// from elsewhere ends the check as a stop does.
class LinkCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkCheck)

public:
    LinkCheck(TfrmMain& window, ListTools& listTools);
    ~LinkCheck() override;

    // Its own client: plain and TLS without checking the certificate, up to 15 redirects to
    // http or https, 15 s read time-out, the program's User-Agent, no cookies of the scripts.
    static net::BulkSettings defaultSettings();
    // Tests take shorter time-outs.
    void setSettings(net::BulkSettings settings) { m_settings = std::move(settings); }

    bool running() const { return m_fetch != nullptr; }

public slots:
    void bLinkCheckClick();
    void bTeisiClick();

signals:
    // After the check has returned to the idle state (stopped or not), before the final message.
    void checkEnded();

private:
    // The buttons held off while the check runs.
    std::array<QPushButton*, 8> heldButtons() const;
    void markRow(int index, const net::HttpResult& result);
    void listChanging();
    void showInFlight();

    TfrmMain& m_window;
    ListTools& m_listTools;
    QTreeView* LvKanri = nullptr;
    datalist::KanriModel& m_rows;
    net::BulkSettings m_settings;
    std::unique_ptr<net::BulkGet> m_fetch;
    QEventLoop* m_loop = nullptr;
    int m_broken = 0;
    // The requests started and not answered yet, in the order they started.
    std::vector<int> m_inFlight;
    // The rows went away during the check: the copy whose upload was pending is gone with them.
    bool m_listChanged = false;
    bool m_stopped = false;
};
