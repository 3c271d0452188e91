// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Lintravo Pro developers
#pragma once

#include "core/shared/kanri_row_data.h"
#include "datalist/link_check_rows.h"
#include "datalist/link_rules/link_history.h"
#include "platform/bulk_get.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <array>
#include <memory>
#include <set>
#include <vector>

class ListTools;
class QPushButton;
class QTreeView;
class TfrmMain;

namespace datalist {
class KanriModel;
}

// The link check of the data page: requests every target URL of LvKanri, many at once, and marks
// the rows whose target cannot be fetched ("リンク切れ") and those that arrive where an ended
// programme or an error page usually leads ("要確認"). The window takes input meanwhile, so
// "停止" ends the check within a moment; the list is kept still (its controls disabled), and a
// change to it from elsewhere ends the check as a stop does. What each row's target gave is kept
// per server in the user's cache, for the tooltip, for the list of what went bad since the last
// check, and for the warnings the user dismissed.
class LinkCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkCheck)

public:
    LinkCheck(TfrmMain& window, ListTools& listTools);
    ~LinkCheck() override;

    // Its own client: plain and TLS without checking the certificate, up to 15 redirects to
    // http or https, 15 s read time-out, no cookies of the scripts; the head of each page for
    // its title; one more try after a pause for the statuses of a site that turns callers away.
    static net::BulkSettings defaultSettings();
    // Tests take shorter time-outs.
    void setSettings(net::BulkSettings settings) { m_settings = std::move(settings); }
    // The folder of the histories; the user's cache folder unless a test gives another.
    void setHistoryFolder(QString folder) { m_historyFolder = std::move(folder); }
    // The file of the user's own "要確認" patterns, made with its defaults on first use.
    QString patternFile() const;

    bool running() const { return m_fetch != nullptr; }

    // The row's mark can be dismissed ("この警告を無視").
    bool warningShown(const QString& shortUrl) const;
    // Dismisses the row's mark until its target changes.
    void dismissWarning(const QString& shortUrl, const QString& target);
    // The row's tooltip: its last check on the selected server; "" when it has none.
    QString tooltipFor(const QString& shortUrl, const QString& target);

public slots:
    void bLinkCheckClick();
    void bTeisiClick();

signals:
    // After the check has returned to the idle state (stopped or not), before the final message.
    void checkEnded();

private:
    // The buttons held off while the check runs.
    std::array<QPushButton*, 8> heldButtons() const;
    net::BulkSettings runSettings() const;
    void judgeRow(int index, const net::HttpResult& result);
    // The orange of a row worth a look, none for the others.
    QVariant suspectTint(const datalist::KanriRow& row) const;
    void listChanging();
    // The progress labels follow the transfers at most ten times a second: thousands of
    // answers a second would otherwise spend the window's time on repaints.
    void progressChanged();
    void showProgress();
    QString historyPath() const;
    // The history of the selected server, read again when the server changed.
    linkcheck::History& history();
    QString finalMessage(const linkcheck::History& before) const;

    TfrmMain& m_window;
    ListTools& m_listTools;
    QTreeView* LvKanri = nullptr;
    datalist::KanriModel& m_rows;
    net::BulkSettings m_settings;
    QString m_historyFolder;
    std::unique_ptr<net::BulkGet> m_fetch;
    QEventLoop* m_loop = nullptr;
    std::vector<datalist::CheckRow> m_checked;
    std::vector<linkcheck::AffiliateNetwork> m_networks;
    std::vector<linkcheck::PagePattern> m_patterns;
    linkcheck::History m_history;
    QString m_historyRead; // the file m_history was read from
    QDateTime m_checkTime;
    // Short URLs whose row shows a mark that can be dismissed.
    std::set<QString> m_warned;
    // Short URLs whose row is worth a look (tinted; the mark column keeps its one meaning).
    std::set<QString> m_suspects;
    int m_broken = 0;
    int m_suspect = 0;
    // The requests started and not answered yet, in the order they started.
    std::vector<int> m_inFlight;
    // The rows went away during the check: the copy whose upload was pending is gone with them.
    bool m_listChanged = false;
    bool m_stopped = false;
    QTimer m_progressTimer;
    bool m_progressDirty = false;
};
